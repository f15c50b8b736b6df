// The tool's input and output streams: a line reader and a buffered writer.
#include "cli/streams.h"

#include <cerrno>
#include <cstring>

#include "cli/output.h"

namespace velmoro::cli {

namespace {

constexpr std::size_t ReadSize = 1 << 16;

void Split(const char* begin, const char* newline, LineReader::Line& line) {
    const char* end = newline;
    if (*newline == '\n' && end > begin && end[-1] == '\r') {
        --end;
    }
    line.text = {begin, static_cast<std::size_t>(end - begin)};
    line.end = {end, static_cast<std::size_t>(newline + 1 - end)};
}

}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(ReadSize) {}

bool LineReader::ChooseLineEnd() {
    for (std::size_t i = start_; i < end_; ++i) {
        if (buffer_[i] == '\n') {
            return true;
        }
        if (buffer_[i] == '\r') {
            if (i + 1 < end_) {
                lineEnd_ = buffer_[i + 1] == '\n' ? '\n' : '\r';
                return true;
            }
            if (eof_) {
                lineEnd_ = '\r';
            }
            return eof_;
        }
    }
    return eof_ || end_ - start_ >= MaxLineLength;
}

bool LineReader::Next(Line& line) {
    line.tooLong = false;
    for (;;) {
        if (!lineEndChosen_) {
            lineEndChosen_ = ChooseLineEnd();
            if (!lineEndChosen_) {
                Fill();
                continue;
            }
        }
        const char* begin = buffer_.data() + start_;
        const auto* newline = static_cast<const char*>(std::memchr(begin, lineEnd_, end_ - start_));
        if (skipping_) {
            // The rest of a line too long to keep.
            start_ = newline != nullptr ? start_ + (newline - begin) + 1 : end_;
            if (newline != nullptr) {
                skipping_ = false;
                line.text = {};
                line.end = lineEnd_ == '\r' ? "\r" : "\n";
                line.tooLong = true;
                return true;
            }
        } else if (newline != nullptr) {
            Split(begin, newline, line);
            start_ += newline - begin + 1;
            return true;
        } else if (end_ - start_ >= MaxLineLength) {
            skipping_ = true;
            start_ = end_;
            continue;
        } else if (eof_ && start_ < end_) {
            line.text = {begin, end_ - start_};
            line.end = {};
            start_ = end_;
            return true;
        }
        if (eof_) {
            if (skipping_) {
                skipping_ = false;
                line.text = {};
                line.end = {};
                line.tooLong = true;
                return true;
            }
            return false;
        }
        Fill();
    }
}

void LineReader::Fill() {
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() - end_ < ReadSize / 2) {
        buffer_.resize(buffer_.size() * 2);
    }
    errno = 0;
    const std::size_t read = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += read;
    if (read == 0) {
        eof_ = true;
        if (std::ferror(file_) != 0) {
            failed_ = true;
            error_ = errno;
        }
    }
}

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
