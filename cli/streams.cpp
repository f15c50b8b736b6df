// The tool's output stream: a buffered writer.
#include "cli/streams.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/output.h"

namespace velmoro::cli {

namespace {

// Writes every byte to the stream's file, past the stream's own buffer
// (which must be empty), through what a short write leaves.
bool WriteAll(std::FILE* file, std::string_view bytes) {
    const int descriptor = fileno(file);
    while (!bytes.empty()) {
#ifdef _WIN32
        const int written =
            _write(descriptor, bytes.data(),
                   static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30)));
#else
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
#endif
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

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
    // A large block goes out as it is, after what the buffer and the stream
    // hold, straight to the file: the stream would copy it first.
    const std::string_view held = buffer_;
    if ((!held.empty() && std::fwrite(held.data(), 1, held.size(), file_) != held.size()) ||
        std::fflush(file_) != 0 || !WriteAll(file_, bytes)) {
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
