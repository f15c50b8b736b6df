// The tool's output stream: a buffered writer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmoro::cli {

// Buffered writing of results; nothing is flushed line by line.
class OutputBuffer {
  public:
    explicit OutputBuffer(std::FILE* file);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Append to it, then call Written().
    std::string& Buffer() { return buffer_; }
    void Written() {
        if (buffer_.size() >= Capacity) {
            Flush();
        }
    }

    // Bytes ready to go as they are: appended, or, when they would take the
    // buffer past its capacity, written after what it holds.
    void Write(std::string_view bytes);

    // One line of the program's Windows-1252 text, written in UTF-8.
    void Line(std::string_view text);

    // False once any write has failed.
    bool Flush();

  private:
    static constexpr std::size_t Capacity = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace velmoro::cli
