#pragma once
// A modal message box with OK, OK and close, or Yes and No. Whoever asks says what its buttons do; a notice
// without an answer just closes.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "records/NationWord.h"

#include <functional>
#include <string>

class NoticeLayer : public engine::Layer {
public:
    enum NoticeType { eNotice_Ok = 0, eNotice_OkClose = 1, eNotice_YesNo = 2 };
    enum ButtonId { eButton_Ok = 0, eButton_Close = 1, eButton_Yes = 2, eButton_No = 3 };
    enum DelayKind { eDelay_StageSelect = 17, eDelay_MainMenu = 18 };
    static constexpr float kLeaveDelay = 0.5f; // time for a full-screen advertisement before leaving

    // What a press does: the notice and the id of the button pressed.
    using Answer = std::function<void(NoticeLayer& notice, int button)>;

    static engine::RefPtr<NoticeLayer> createWithNotice(int noticeType, _nationWord message, Answer answer = {});
    // A Yes/No question whose text is not among the localized messages; the answer (true for Yes) goes to
    // `answered` and the notice closes.
    static engine::RefPtr<NoticeLayer> createWithQuestion(const std::string& text, std::function<void(bool yes)> answered);
    ~NoticeLayer() override;
    const char* typeName() const override { return "NoticeLayer"; }

    bool initWithNotice(int noticeType, _nationWord message);
    void ButtonCallback(engine::MenuItem* sender);
    void delayEventAction(engine::Node* sender, int kind);
    // For answers: close now; leave the table for the screen of a DelayKind after a pause; play on if paused.
    void close();
    void delayThen(float seconds, int kind);
    void resumeTable();

    _nationWord getMessage() const { return m_tMessage; }
    int getNoticeType() const { return m_nNoticeType; }

private:
    NoticeLayer() = default;
    bool initWithText(int noticeType, const char* text);

    _nationWord m_tMessage = eNationWord_exit;
    int m_nNoticeType = 0;
    bool m_bAnswered = false;
    std::function<void(bool yes)> m_answered; // a question's own answer
    Answer m_answer;
};
