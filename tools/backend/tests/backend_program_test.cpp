// The varnels-backend program as a user starts it: its command line, its start and its stop.
#include "tests/support/backend_process.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

namespace {

using testsupport::BackendProcess;

TEST(BackendProgram, ListensOnAFreePortAndStopsCleanlyOnTerm)
{
    BackendProcess backend;
    ASSERT_TRUE(backend.Started()) << backend.Describe();
    EXPECT_EQ(backend.Address(), "http://127.0.0.1:" + std::to_string(backend.Port()));
    httplib::Client client("127.0.0.1", backend.Port());
    auto result = client.Get("/__requests");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    auto stopped = backend.Stop();
    EXPECT_EQ(stopped.exitCode, 0) << stopped.Describe();
    EXPECT_NE(stopped.out.find("stopped"), std::string::npos);
}

} // namespace
