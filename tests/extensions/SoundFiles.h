// Short PCM WAV files for the player tests, written by the test itself.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>

inline QByteArray sineWav(int frequency, int milliseconds, int rate = 22050)
{
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * M_PI * frequency * i / rate) * 12000.0;
        qToLittleEndian<qint16>(qint16(v), pcm.data() + 2 * i);
    }
    QByteArray out("RIFF");
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    u32(36 + pcm.size());
    out += "WAVEfmt ";
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(rate);
    u32(rate * 2);   // bytes a second
    u16(2);          // bytes a frame
    u16(16);         // bits a sample
    out += "data";
    u32(pcm.size());
    return out + pcm;
}
