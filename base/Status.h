// The outcome of a write: ok, or which file failed and why.
#pragma once

#include <QString>

class Status {
public:
    // NotOverwritten: the file is there but could not be read in this run, so it is not
    // replaced by what the program holds.
    enum class Kind { Ok, WriteFailed, RecordMissing, NotReadable, NotOverwritten };

    static Status ok() { return Status(); }
    static Status failed(Kind kind, const QString &file, const QString &reason)
    {
        Status s;
        s.m_kind = kind;
        s.m_file = file;
        s.m_reason = reason;
        return s;
    }

    bool isOk() const { return m_kind == Kind::Ok; }
    explicit operator bool() const { return isOk(); }
    Kind kind() const { return m_kind; }
    QString file() const { return m_file; }
    QString reason() const { return m_reason; }

    // One line for the user, naming the file and the reason (Russian).
    QString message() const;

private:
    Kind m_kind = Kind::Ok;
    QString m_file;
    QString m_reason;
};

namespace statusdetail {
// The reason of a failed system call (errno) in the program's own words.
QString systemErrorText(int error);
}
