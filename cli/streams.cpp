// The tool's output stream: a buffered writer.
#include "cli/streams.h"

#include <cerrno>
#include <cstring>

#include "cli/output.h"

namespace velmoro::cli {

OutputBuffer::OutputBuffer(std::FILE* file) : file_(file) {
    buffer_.reserve(Capacity + (Capacity >> 2));
}

OutputBuffer::~OutputBuffer() {
    Flush();
}

void OutputBuffer::Line(std::string_view text) {
    AppendUtf8(buffer_, text);
    buffer_ += '\n';
    Written();
}

void OutputBuffer::Write(std::string_view bytes) {
    if (bytes.size() < Capacity / 2) {
        buffer_ += bytes;
        Written();
        return;
    }
    // A large block goes out as it is, after what the buffer holds.
    const std::string_view held = buffer_;
    if ((!held.empty() && std::fwrite(held.data(), 1, held.size(), file_) != held.size()) ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
    }
    buffer_.clear();
}

bool OutputBuffer::Flush() {
    if (!buffer_.empty()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            failed_ = true;
        }
        buffer_.clear();
    }
    if (std::fflush(file_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

}  // namespace velmoro::cli
