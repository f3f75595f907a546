#pragma once
// The desktop's game services for a two-player race: what the phone's host would do with the match codes,
// carried to the rival's copy of the program over a RaceLink.
//
//   each side's hello  -> our name and nation to the rival; nothing happens here until its valid hello
//   link up (its hello) -> "w" here, then the rival's name, our nation, the rival's nation (the last queues
//                          the opponent)
//   53 waiting         -> told to the rival; when both sides wait, both get "s"
//   54 score           -> the rival gets "p" with it
//   56 rematch         -> the rival gets "r"
//   57 leave, closing,
//   a lost link        -> the rival gets "z" during play, "e" otherwise
//   66 waiting timeout -> a toast; the table keeps waiting
#include "host/desktop/RaceLink.h"

#include <functional>
#include <memory>
#include <string>

namespace host {

class DesktopRace {
public:
    struct Settings {
        bool listen = false;
        uint16_t port = 0;
        std::string joinHost;
        std::string playerName;
        std::string nation;
    };
    // How the race hands the game a host letter, and a toast.
    using Answer = std::function<void(char letter, int parameter)>;
    using Toast = std::function<void(const std::string& text)>;

    DesktopRace(Settings settings, Answer answer, Toast toast);
    ~DesktopRace();

    // Opens the link and hooks its polling into the frame loop; false when the link cannot be opened.
    bool start();
    // Says goodbye to the rival (it sees us leave) and closes the link.
    void stop();

    // The numbered messages of a match; false for a code that is not one of them.
    bool handle(int code, int value);

    void poll();
    bool isActive() const { return m_link.isActive(); }
    bool isConnected() const { return m_link.isConnected(); }
    const RaceLink& link() const { return m_link; }

private:
    void onConnected();
    void onReceived(const RaceMessage& message);
    void onLost();
    void rivalGone();
    void startIfBothWait();
    char leaveLetter() const;

    Settings m_settings;
    Answer m_answer;
    Toast m_toast;
    RaceLink m_link;
    int m_nFrameService = 0;
    bool m_bMeWaiting = false;
    bool m_bRivalWaiting = false;
    bool m_bRivalKnown = false;
    bool m_bCancelReady = false;
};

} // namespace host
