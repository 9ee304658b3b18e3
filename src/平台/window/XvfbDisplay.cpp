/*
 * Runs an Xvfb child process and points DISPLAY at it for as long as the returned object lives.
 * start() forks, lets the server pick its display number and reads that back through a pipe; only
 * then does it change the environment. The destructor ends the child and puts the earlier DISPLAY
 * back.
 */
#include "平台/window/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace 平台 {

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the child, so no zombie stays behind and the server is gone before DISPLAY
        // changes.
        waitpid(pid_, &status, 0);
    }
    if (had_previous_)
        setenv("DISPLAY", previous_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::start(int width, int height, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "pipe failed";
        return nullptr;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    pid_t pid = fork();
    if (pid < 0) {
        why = "fork failed";
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        close(fds[0]);
        // Quiet: Xvfb chats on stderr about fonts and keymaps.
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "+extension", "GLX", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 is the status start() reports as not installed.
        _exit(127);
    }
    // The parent must drop its write end: otherwise a child that dies early would never give
    // read() an end of file, and the loop would sit out its 10 second timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Xvfb writes the display number once it accepts connections.
    while (poll(&p, 1, 10000) > 0) {
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    // "99\n" becomes "99", which makes the display ":99".
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty()) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (Debian package xvfb)"
                                                              : "Xvfb did not start";
        return nullptr;
    }
    std::unique_ptr<XvfbDisplay> d(new XvfbDisplay());
    d->pid_ = pid;
    d->display_ = ":" + number;
    if (const char* prev = std::getenv("DISPLAY")) {
        d->had_previous_ = true;
        d->previous_ = prev;
    }
    setenv("DISPLAY", d->display_.c_str(), 1);
    return d;
}

} // namespace 平台
