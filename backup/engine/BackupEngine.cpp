#include "backup/engine/BackupEngine.h"

#include "backup/engine/BackupRun.h"
#include "common/FileSystem.h"
#include "common/HostIo.h"

namespace vx::backup {

BackupEngine::BackupEngine(FileSystem& fs, BackupUi& ui, Config config)
    : m_fs(fs), m_ui(ui), m_config(std::move(config))
{
    // A file-size limit must fail the write it stops, so that the run ends
    // with the general error and takes its temporary file away.
    hostio::ignoreFileSizeSignal();
}

BackupEngine::~BackupEngine() = default;

void BackupEngine::foStart(int maximum)
{
    m_foPos = 0;
    m_foMax = maximum;
    m_ui.setFoCsik(m_foPos, m_foMax);
}

void BackupEngine::foStep()
{
    ++m_foPos;
    m_ui.setFoCsik(m_foPos, m_foMax);
}

void BackupEngine::foAddMaximum(int n)
{
    m_foMax += n;
    m_ui.setFoCsik(m_foPos, m_foMax);
}

void BackupEngine::foReset()
{
    m_foPos = 0;
    m_ui.setFoCsik(m_foPos, m_foMax);
}

} // namespace vx::backup
