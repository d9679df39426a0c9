#pragma once
// The lab's progress on the terminal: runs done, play time simulated, time left. On a terminal
// it redraws one line in place; into a file or a pipe it writes a line now and then.
#include <chrono>
#include <cstdio>
#include <string>

namespace lab {

class ProgressBar {
public:
    ProgressBar(std::FILE* out, int runs, double hours);

    void Update(int runsDone, double hoursDone);
    // The last state, and the line ended.
    void Finish();

    // The line for a state, `elapsed` seconds after the start.
    static std::string Line(int runsDone, int runs, double hoursDone, double hours, double elapsed, int width);

private:
    void Draw(bool force);

    std::FILE* out_;
    bool terminal_;
    int runs_;
    double hours_;
    int runsDone_ = 0;
    double hoursDone_ = 0.0;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace lab
