#pragma once

#include "backup/engine/BackupUi.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace vx::test {

// A BackupUi that records what a run shows and answers the overwrite question
// from a queue (or with a fixed answer when the queue is empty).
class RecordingUi : public backup::BackupUi
{
public:
    QStringList log;
    QStringList messages;
    QStringList questions;
    QStringList overwriteAsked;
    QList<int> overwriteAnswers; // taken from the front
    int defaultOverwrite = 0;
    bool confirmAnswer = true;
    QList<QPair<int, int>> foCsik; // (position, maximum) as set
    QList<QPair<int, int>> csik;
    QString companyName;
    QString fileName;
    QStringList handed; // every name shown in EFileNev, without its blank
    int screenUpdates = 0;

    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& q) override
    {
        questions << q;
        return confirmAnswer;
    }
    void logAdd(const QString& line) override { log << line; }
    void logSelectLast() override {}
    void logClear() override { log.clear(); }
    void setCompanyName(const QString& n) override { companyName = n; }
    void setFileName(const QString& n) override
    {
        fileName = n;
        if (!n.isEmpty())
            handed << n.chopped(1);
    }
    void setFoCsik(int p, int m) override { foCsik << qMakePair(p, m); }
    void setCsik(int p, int m) override { csik << qMakePair(p, m); }
    int askOverwrite(const QString& path) override
    {
        overwriteAsked << path;
        return overwriteAnswers.isEmpty() ? defaultOverwrite : overwriteAnswers.takeFirst();
    }
    void screenUpdate() override { ++screenUpdates; }
    void companyFigures() override {}
    void repaint() override {}
};

} // namespace vx::test
