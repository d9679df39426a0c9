/*
 * Shows how far a batch of runs has come and estimates the time left from the play time done so
 * far. Update stores the latest counts and Draw decides whether enough time has passed to print
 * them. Finish prints regardless of the interval, so the last state is shown.
 */
#include "lab/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include <fmt/format.h>

namespace lab {
namespace {

constexpr int kBarWidth = 24;

// Rounds to whole seconds before choosing units, so 59.7 becomes "1m 00s" and not "60s".
std::string Duration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    if (s >= 3600) return fmt::format("{}h {:02}m", s / 3600, s % 3600 / 60);
    if (s >= 60) return fmt::format("{}m {:02}s", s / 60, s % 60);
    return fmt::format("{}s", s);
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, int runs, double hours)
    : out_(out),
      terminal_(isatty(fileno(out)) != 0),
      runs_(runs),
      hours_(hours),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {
    Draw(true);
}

std::string ProgressBar::Line(int runsDone, int runs, double hoursDone, double hours, double elapsed, int width) {
    const double done = hours > 0.0 ? std::clamp(hoursDone / hours, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(std::floor(done * width));
    // Assumes a steady pace: a quarter done after 30 s gives 30 * 0.75 / 0.25 = 90 s, "1m 30s
    // left". At zero there is no pace to divide by.
    const std::string left = done > 0.0 ? Duration(elapsed * (1.0 - done) / done) + " left" : "starting";
    return fmt::format("[{}{}] {}/{} runs, {:.1f} of {:.1f} h played, {}", std::string(filled, '#'),
                       std::string(width - filled, '-'), runsDone, runs, hoursDone, hours, left);
}

void ProgressBar::Update(int runsDone, double hoursDone) {
    runsDone_ = runsDone;
    hoursDone_ = hoursDone;
    Draw(false);
}

void ProgressBar::Finish() {
    Draw(true);
    // Log lines already end in a line break; the redrawn line does not.
    if (terminal_) std::fputc('\n', out_);
    std::fflush(out_);
}

void ProgressBar::Draw(bool force) {
    const auto now = std::chrono::steady_clock::now();
    // A terminal is redrawn ten times a second; a log gets a line every ten seconds.
    const auto every = terminal_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(10000);
    if (!force && now - lastDraw_ < every) return;
    lastDraw_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const std::string line = Line(runsDone_, runs_, hoursDone_, hours_, elapsed, kBarWidth);
    // Returns to the line's start and clears what a longer previous text would leave behind.
    if (terminal_) std::fprintf(out_, "\r%s\033[K", line.c_str());
    else std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

}  // namespace lab
