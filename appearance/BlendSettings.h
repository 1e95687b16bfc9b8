// The four settings that window blending follows: the transparency switch, the level, the
// effects switch and the effect speed.
#pragma once

class BlendSettings {
public:
    virtual ~BlendSettings() = default;

    virtual bool transparency() const = 0;
    virtual void setTransparency(bool on) = 0;
    // The alpha a translucent window ends at, 0 to 255.
    virtual int level() const = 0;
    virtual void setLevel(int level) = 0;
    virtual bool effects() const = 0;
    virtual void setEffects(bool on) = 0;
    // Alpha added per tick of a fade-in, 1 to 15.
    virtual int speed() const = 0;
    virtual void setSpeed(int speed) = 0;
};

// Kept in memory; starts as a run without a settings file does.
class PlainBlendSettings : public BlendSettings {
public:
    bool transparency() const override { return m_transparency; }
    void setTransparency(bool on) override { m_transparency = on; }
    int level() const override { return m_level; }
    void setLevel(int level) override { m_level = level; }
    bool effects() const override { return m_effects; }
    void setEffects(bool on) override { m_effects = on; }
    int speed() const override { return m_speed; }
    void setSpeed(int speed) override { m_speed = speed; }

private:
    bool m_transparency = false;
    int m_level = 255;
    bool m_effects = false;
    int m_speed = 1;
};
