// Certificates are always checked; a setting only says which authorities to trust.
#if defined(SPIDER_TEST_HTTPLIB) && defined(CPPHTTPLIB_OPENSSL_SUPPORT) && defined(SPIDER_TEST_OPENSSL)
#include "engine/HttpClient.h"
#include "tests/engine/services/TempFolder.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// A self-signed authority for 127.0.0.1, written as PEM files.
bool writeSelfSigned(const std::string& certPath, const std::string& keyPath)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // Versions count from zero, so 2 means X.509 version 3, the one that may carry the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The validity starts a minute in the past, so a small difference in time does not make
        // the certificate not yet valid. It ends an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("spider test"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                  std::pair{NID_key_usage, "critical,keyCertSign,digitalSignature"},
                                  std::pair{NID_subject_alt_name, "IP:127.0.0.1"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // The certificate takes a copy, so the extension is freed in each round. After one
            // failure ok stays false and nothing more is added.
            ok = ok && extension && X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers the fields and extensions set before it.
        // X509_sign returns the signature's length, or 0 on failure.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    // The files are opened only when the certificate is complete, so a failure before this point
    // creates neither of them.
    FILE* certFile = ok ? std::fopen(certPath.c_str(), "w") : nullptr;
    FILE* keyFile = ok ? std::fopen(keyPath.c_str(), "w") : nullptr;
    ok = ok && certFile && keyFile && PEM_write_X509(certFile, cert) &&
         PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (certFile)
        std::fclose(certFile);
    if (keyFile)
        std::fclose(keyFile);
    // The certificate holds its own reference to the key, so both are released here. Both calls
    // accept null, which covers a failed creation above.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

// Requests one address and polls until its completion runs. An empty result means that no
// completion came within ten seconds, which is not the same as a response that reports failure.
std::optional<HttpResponse> fetch(const std::string& url)
{
    std::optional<HttpResponse> got;
    HttpClient::getInstance().get(url, [&got](const HttpResponse& response) { got = response; }, 10);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < until) {
        HttpClient::getInstance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

TEST(HttpsTest, OnlyACertificateFromATrustedAuthorityIsAccepted)
{
    servicestest::TempFolder folder;
    const std::string cert = folder.file("ca.pem");
    const std::string key = folder.file("key.pem");
    ASSERT_TRUE(writeSelfSigned(cert, key));

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/policy_ver_check/policy.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"version\": 1}", "application/json");
    });
    // One request a connection, so that no idle connection holds up stop() at the end.
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&server] { server.listen_after_bind(); });
    // Waits for the accept loop, since a stop() that comes before it runs would have no effect and
    // the join would hang.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/policy_ver_check/policy.json";

    // A value inherited from the environment could already make the client trust some other
    // authority, so the first request starts without one.
    unsetenv("SPIDER_CA_FILE");
    auto refused = fetch(url);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->succeeded);
    EXPECT_TRUE(refused->body.empty());

    // Server, certificate and address stay the same and only this variable changes, so the
    // different outcome is due to the trusted authority. It also shows that the client takes up a
    // new value between two requests.
    setenv("SPIDER_CA_FILE", cert.c_str(), 1);
    auto trusted = fetch(url);
    unsetenv("SPIDER_CA_FILE");
    ASSERT_TRUE(trusted);
    EXPECT_TRUE(trusted->succeeded) << trusted->error;
    EXPECT_EQ(trusted->body, "{\"version\": 1}");

    // stop() makes listen_after_bind() return; only then can the thread be joined.
    server.stop();
    thread.join();
}

} // namespace
#endif
