#pragma once

#include <QFile>
#include <QString>

namespace vx {

class FileSystem;

// A file opened through the platform layer, with the open rules the siblings'
// files are used under: ReadWrite fails on a read-only file (no write bit),
// also for root; errors are Windows error numbers.
class WinFile
{
public:
    enum Mode {
        Read,      // existing file, reading
        ReadWrite, // existing file, reading and writing
        Create,    // create or replace, reading and writing
    };

    WinFile() = default;
    WinFile(const WinFile&) = delete;
    WinFile& operator=(const WinFile&) = delete;
    ~WinFile();

    bool open(FileSystem& fs, const QString& pathText, Mode mode);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    int error() const { return m_error; }
    const QString& pathText() const { return m_pathText; }
    const QString& hostPath() const { return m_hostPath; }

    qint64 size() const { return m_file.size(); }
    qint64 pos() const { return m_file.pos(); }
    bool atEnd() const { return m_file.atEnd(); }
    bool seek(qint64 pos) { return m_file.seek(pos); }

    // These throw IoError on failure, as a run does not go on after them.
    qint64 read(char* data, qint64 max);
    void readExactly(char* data, qint64 count);
    void write(const char* data, qint64 count);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

    QFile& qfile() { return m_file; }

private:
    QFile m_file;
    FileSystem* m_fs = nullptr;
    QString m_pathText;
    QString m_hostPath;
    int m_error = 0;
};

} // namespace vx
