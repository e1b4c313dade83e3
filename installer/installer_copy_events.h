#pragma once

#include "installer/copy_events.h"
#include "installer/install_files.h"
#include "installer/installer_flow.h"

#include <string>
#include <string_view>

// The installer's answers to the copy: its dialogs, the progress dialog and
// its message pump.
namespace installer {

class InstallerCopyEvents final : public CopyEventHandler, public CopyDisplay {
public:
    ErrorAnswer copy_error(int code, std::string_view path) override;
    bool copy_progress(int stage, std::string_view entry) override;
    DiskAnswer need_disk(char disk, std::string& directory) override;
    bool copy_filter(int index, std::string_view entry) override;
    void copy_begin() override;
    void copy_end(int result) override;

    void copying_begins(std::size_t total) override;

    // The result of the last copy step that ended (a copy_result code).
    int last_result() const { return m_last_result; }

private:
    int m_last_result = copy_result::done;
};

// The copy step of the installation: what `section` lists, through the dialogs.
CopyOutcome install_files_through_dialogs(std::string_view section);

}
