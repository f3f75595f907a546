#pragma once
// GDPR consent: whether the country the host reports asks for it, and the stored answer ("GDPR_COUNTRY",
// "GDPR_AGREE", "GDPR_CHECK_ON" in the settings store).
#include <string>

class GdprManager {
public:
    static constexpr const char* kDetailPath = "/GdprServer/aosdesc.html";

    // Created and initialised on first use.
    static GdprManager* getInstance();
    // Process end.
    static void purgeGdprManager();

    // Reads the country from the host and stores it, then loads the flags.
    void init();
    bool isEuCountry();
    // The launch decision: true means the consent screen asks.
    bool checkGdprOn();
    void setAgree();
    void setDisAgree();
    // The information page through the host.
    void goDetailView();
    std::string detailUrl() const;

    // The first two letters of code name a listed country, in any case.
    static bool isListedCountry(const std::string& code);

    bool m_bEuCountry = false;
    bool m_bNullCountry = false;
    bool m_bGdprAgree = false;
    bool m_bGdprView = false;

private:
    GdprManager() = default;
};
