#pragma once
// Holds the GDPR consent decision.
// FIXME: the country check and the stored consent flags are not built yet; it never asks and has no consent.
class GdprManager {
public:
    static GdprManager* getInstance();
    // Process end.
    static void purgeGdprManager();

    bool checkGdprOn();

    bool m_bGdprAgree = false;

private:
    GdprManager() = default;
};
