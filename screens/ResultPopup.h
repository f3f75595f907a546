#pragma once
// What the table screen's back key asks of a result popup (child tag 1 of the table).
class ResultPopup {
public:
    virtual ~ResultPopup() = default;
    // The one-time review request is open on it.
    virtual bool isReviewOpen() const = 0;
    virtual void isDestroyReview() = 0;
    // Leave the table for the main menu.
    virtual void callbackMainMenu() = 0;
};
