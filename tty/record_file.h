#pragma once

#include <string>
#include <string_view>

#include "console/sent_lines.h"
#include "tty/codeset.h"

namespace terminal {

// The file a session is recorded in: every line the user sends, written at once, in
// the codeset the keys are read in, so that the program given the file as its input
// runs the same session. A session cut short, killed too, keeps every line sent before.
class RecordFile : public console::SentLines {
  public:
    // Opens `path` as it is given, as tee does: created with mode 0666 less the umask,
    // or emptied if it is there. `opened()` says whether it could be, `error()` why not.
    RecordFile(const std::string& path, Codeset codeset);
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    // Why the file could not be opened, or the first write that failed; empty while
    // every line has been written.
    const std::string& error() const { return error_; }

    void sent(std::string_view keys) override;

  private:
    int fd_ = -1;
    Codeset codeset_;
    std::string error_;
};

}  // namespace terminal
