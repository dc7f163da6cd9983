#pragma once
// A FileWatch for tests: keeps every change a run makes to its files, in order, and
// fails or leaves out the syncs asked of it, as a failing device or a benchmark would.
#include "platform/os_file.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace tarvel::test {

class RecordingWatch : public FileWatch {
public:
    std::vector<FileEvent> events;
    // Decides each sync (of a file or a folder); every sync goes to the device when unset.
    std::function<Sync(const std::filesystem::path&)> onSync;

    void seen(const FileEvent& event) override { events.push_back(event); }
    Sync beforeSync(const std::filesystem::path& path) override { return onSync ? onSync(path) : Sync::Device; }

    // The events of one kind, in order.
    std::vector<FileEvent> of(FileEvent::Kind kind) const
    {
        std::vector<FileEvent> out;
        for (const FileEvent& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

} // namespace tarvel::test
