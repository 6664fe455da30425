/*
 * Checks certificate verification in the curl transport against a loopback HTTPS server with a
 * self-signed certificate: refused with the system's roots, accepted once that certificate is the
 * CA file, refused again when the file is cleared.
 */
#include "engine/net/curl_http_transport.h"

#include <gtest/gtest.h>

#include "tests/support/net/loopback_server.h"
#include "tests/support/net/poll.h"

namespace {

#if VARNELS_LOOPBACK_SERVER

class HttpCurlTls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Valid());
        server_.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        ASSERT_TRUE(server_.Start());
    }

    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't stand in a
    // function that returns a response. A request still unfinished after polling gives an empty
    // response instead of reading an unfinished future.
    engine::HttpResponse Get(engine::CurlHttpTransport& transport) {
        engine::HttpRequest request;
        request.url = server_.BaseUrl() + "/hello";
        auto future = transport.Send(request);
        EXPECT_TRUE(testsupport::PollUntilDone(transport, future));
        return future.IsDone() ? future.Get() : engine::HttpResponse{};
    }

    testsupport::LoopbackTlsServer server_;
};

TEST_F(HttpCurlTls, SelfSignedServerIsRefusedAgainstTheSystemRoots) {
    engine::CurlHttpTransport transport;
    auto response = Get(transport);
    // Status 0 means no HTTP answer arrived; the reason is in transportError.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpCurlTls, SelfSignedServerIsAcceptedWhenItsCertificateIsTheCaFile) {
    engine::CurlHttpTransport transport;
    transport.SetCaFile(server_.CertificatePath());
    auto response = Get(transport);
    EXPECT_EQ(response.status, 200) << response.transportError;
    EXPECT_EQ(response.body, "secure");

    // Back on the system's roots, the same server is refused again.
    transport.SetCaFile("");
    EXPECT_EQ(Get(transport).status, 0);
}

#else

TEST(HttpCurlTls, NeedsCppHttplib) {
    GTEST_SKIP() << "cpp-httplib is not linked with its pkg-config flags; TLS loopback tests left out";
}

#endif

}  // namespace
