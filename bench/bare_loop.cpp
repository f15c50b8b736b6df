// The yardstick of batch verification: reads a code a line, checks its check
// character and writes a verdict, with nothing else around it.
//   velmoro-bare-loop < codici.txt > verdetti.txt
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/code_body.h"
#include "rules/code_layout.h"

int main() {
    using velmoro::rules::CheckCharacter;
    using velmoro::rules::CodeLayout;
    using velmoro::rules::CodeLength;
    constexpr std::size_t Chunk = 1 << 16;
    std::string in;
    std::string out;
    out.reserve(2 * Chunk);
    std::size_t start = 0;
    char buffer[Chunk];
    while (true) {
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, stdin);
        in.erase(0, start);
        start = 0;
        in.append(buffer, read);
        std::size_t end = 0;
        while ((end = in.find('\n', start)) != std::string::npos ||
               (read == 0 && start < in.size())) {
            if (end == std::string::npos) {
                end = in.size();
            }
            const std::string_view line(in.data() + start, end - start);
            const bool right =
                line.size() >= CodeLength && line[CodeLayout::Check.offset] == CheckCharacter(line);
            out.append(line);
            out += right ? ";corretto\n" : ";errato\n";
            start = end + 1;
            if (out.size() >= Chunk) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
        if (read == 0) {
            break;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 74;
}
