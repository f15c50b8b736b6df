// The tool's input and output streams: a line reader and a buffered writer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli {

// Reads a stream line by line into one reused buffer. A line end is "\n" or
// "\r\n", or "\r" in a file whose first line ends so (as spreadsheets on old
// Macintosh systems save); it is given apart from the line, empty for a last
// line without one.
// A line longer than MaxLineLength is not kept: it comes back empty with
// `tooLong` set, so memory stays bounded.
class LineReader {
  public:
    static constexpr std::size_t MaxLineLength = 1 << 20;

    explicit LineReader(std::FILE* file);

    struct Line {
        std::string_view text;
        std::string_view end;  // "\n", "\r\n", "\r" or empty
        bool tooLong = false;
    };

    // False at the end of the input or on a read error (see Failed()).
    bool Next(Line& line);

    // A read error ended the input; errno tells which.
    bool Failed() const { return failed_; }
    int Error() const { return error_; }

  private:
    void Fill();
    // Chooses the line end from the first one in the buffer; false while
    // more input is needed to tell.
    bool ChooseLineEnd();

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool skipping_ = false;
    bool lineEndChosen_ = false;
    char lineEnd_ = '\n';  // '\r' for a file of "\r" line ends
    bool failed_ = false;
    int error_ = 0;
};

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
