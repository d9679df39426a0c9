/*
 * Splits a descriptor or a stream into lines through one growing buffer. Next looks for a line
 * feed in the unread part, which begins at start_, and calls Fill for another chunk when there is
 * none. Fill records in stop_ why the source ended, and ended_ keeps it from reading again, so
 * later calls give the same answer.
 */
#include "engine/automation/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

namespace engine {
namespace {

constexpr std::size_t kChunk = 4096;

}  // namespace

LineReader::LineReader(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}

LineReader::LineReader(std::istream& in) : in_(&in) {}

bool LineReader::Fill() {
    if (ended_) return false;
    // Drops the lines already handed out, so the buffer holds little more than one unfinished line
    // and one chunk. Offsets into the buffer taken before this call are stale afterwards.
    buffer_.erase(0, start_);
    start_ = 0;
    char chunk[kChunk];
    if (in_) {
        in_->read(chunk, sizeof chunk);
        const std::streamsize n = in_->gcount();
        if (n <= 0) {
            ended_ = true;
            stop_ = in_->bad() ? Result::Error : Result::End;
            if (in_->bad()) error_ = "the stream failed";
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    for (;;) {
        if (wakeFd_ >= 0) {
            pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                ended_ = true;
                stop_ = Result::Error;
                error_ = std::strerror(errno);
                return false;
            }
            // The wake descriptor is looked at before the data, so a quit wins when both are
            // ready. Its hang-up or error counts as a wake too.
            if (fds[0].revents != 0) {
                ended_ = true;
                stop_ = Result::Woken;
                return false;
            }
        }
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        ended_ = true;
        stop_ = n == 0 ? Result::End : Result::Error;
        if (n < 0) error_ = std::strerror(errno);
        return false;
    }
}

bool LineReader::Woken() const {
    if (wakeFd_ < 0) return false;
    pollfd wake = {wakeFd_, POLLIN, 0};
    return ::poll(&wake, 1, 0) > 0 && wake.revents != 0;
}

LineReader::Result LineReader::Next(std::string& line) {
    // Lines already read stay unread once a quit was asked for.
    if (Woken()) return Result::Woken;
    std::size_t searched = start_;
    for (;;) {
        const std::size_t end = buffer_.find('\n', searched);
        if (end != std::string::npos && end - start_ <= kMaxLineBytes) {
            line.assign(buffer_, start_, end - start_);
            start_ = end + 1;
            return Result::Line;
        }
        if (buffer_.size() - start_ > kMaxLineBytes) {
            ended_ = true;
            return Result::TooLong;
        }
        // The next search skips the bytes already scanned. With "ab\ncd" and start_ 3, searched is
        // 5; Fill drops 3 bytes, and subtracting them leaves 2, just past "cd".
        searched = buffer_.size();
        const std::size_t consumed = start_;
        if (!Fill()) {
            if (buffer_.size() > start_ && stop_ == Result::End) {
                // The last line, without a final line feed.
                line.assign(buffer_, start_, std::string::npos);
                start_ = buffer_.size();
                return Result::Line;
            }
            return stop_;
        }
        searched -= consumed;
    }
}

}  // namespace engine
