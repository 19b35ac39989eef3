#pragma once
// Drives the running app from a small script (the window test's hand on the mouse).
// One command a line; '#' starts a comment. Coordinates are window pixels with the
// origin at the bottom-left, as everywhere in the engine.
//
//   wait 1.5              real seconds
//   frames 10             presented frames
//   click 640 360         press and release of the left button
//   clickon Canvas/Play   a click at the centre of the named UI object (name or path,
//                         the rest of the line, spaces allowed);
//                         a missing object fails the script (the app quits with code 3)
//   press 640 360 / release 640 360 / move 700 360
//   waitfor Canvas/Panel/OK
//                         waits until the named object (the rest of the line) is shown;
//                         after 120 real seconds the script fails (slow software
//                         rendering makes fixed waits unreliable for what a scene shows)
//   dragobject Item A | Site B
//                         a drag, over ten frames, from where the main camera sees the
//                         first scene object (its collider's centre, or its position) to
//                         where it sees that centre's height over the second object's
//                         position; missing objects fail the script
//   key escape            press and release (escape, space, return, a-z, 0-9)
//   screenshot out.png    the next presented frame
//   quit

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace app {

class Autopilot {
public:
    // False (with a log line) when the file can't be read or a line is not understood.
    bool load(const std::filesystem::path& file);
    // Runs the script's commands that are due; called once after every presented frame.
    void tick(platform::Engine& engine);
    bool failed() const { return failed_; }

private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
    };
    void pushMouse(platform::Engine& engine, unsigned type, float x, float y);
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    bool failed_ = false;
    double waitUntil_ = 0;
    std::string waitFor_;  // a waitfor path not shown yet
    double waitForSince_ = 0;
    long framesLeft_ = 0;
    double clock_ = 0;
    std::uint64_t lastTicks_ = 0;
};

}  // namespace app
