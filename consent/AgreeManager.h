#pragma once
// The terms and privacy agreement of Korean-language devices: whether its screen is due at launch, the
// policy version agreed on this device, and the background check of the published version. What is agreed
// lives in the settings store ("AGREE_SAVETIME", "POLICY_VER", "CDN_CHKDAY").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AgreeManager {
public:
    static constexpr int kBuiltInPolicyVer = 20220101;
    static constexpr int kBuiltInChkDay = 7;
    static constexpr const char* kPolicyPath = "/policy_ver_check/policy.json";

    static AgreeManager* getInstance();
    static void closeInstance();

    // The launch decision; true: the agreement screen comes first. Fetches the policy document when due.
    bool is_AgreeSceneView();
    void cdn_connect();
    // The policy document's text; an unparsable one changes nothing.
    void json_proc(const std::string& body);
    // The OK button: stores the server's values, or the built-in ones when the server has not answered.
    void cdn_data_save();
    void click_service_policy();
    void click_personal_policy();

    // The policy document's numbers ("version", default 0; "chkday", default 7); null when the text is not a
    // JSON object. Any byte string is safe to hand over.
    struct PolicyDocument {
        int version = 0;
        int chkday = kBuiltInChkDay;
    };
    static std::optional<PolicyDocument> parsePolicyDocument(std::string_view text);
    // Korean: the first two letters are "ko" in any case.
    static bool isKoreanLanguage(const std::string& code);

    std::string servicePolicyUrl() const;
    std::string personalPolicyUrl() const;

    std::string m_sPackageName;
    std::string m_sOsName = "aos";
    bool m_bAgreeView = false;
    int m_nPolicyVer = 0;
    int m_nChkDay = 0;
    int m_nCdnPolicyVer = 0;
    int m_nCdnChkDay = kBuiltInChkDay;
    int64_t m_tNowTime = 0;
    uint8_t m_nCdnState = 0; // 0 no answer yet, 1 the server answered, 2 saved with the built-in values

private:
    AgreeManager() = default;
    std::string pageUrl(const char* page) const;
};
