// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bmcip/client/Server.h"
#include "tests/support/system/Throws.h"

namespace {

using namespace Bmcip;
using testing::HasSubstr;
using Testing::thrownBy;

std::string described(const std::string& text, const Server& defaults = {}) {
  const Server server = parseServer(text, defaults);
  return server.url() + " " + server.nameSpace;
}

TEST(ServerTest, TakesWhatIsMissingFromTheDefaults) {
  EXPECT_EQ(described("web1"), "http://web1:5988 root/cimv2");
  EXPECT_EQ(described("web1:5999"), "http://web1:5999 root/cimv2");
  EXPECT_EQ(described("https://web1"), "https://web1:5989 root/cimv2");
  EXPECT_EQ(described("http://[2001:db8::1]:80/root/other/"), "http://[2001:db8::1]:80 root/other");
  const Server defaults = parseServer("https://localhost:7000/root/mine");
  EXPECT_EQ(described("web1", defaults), "https://web1:7000 root/mine");
  EXPECT_EQ(described("http://web1", defaults), "http://web1:5988 root/mine");
  EXPECT_EQ(described("web1/root/cimv2", defaults), "https://web1:7000 root/cimv2");
}

TEST(ServerTest, RefusesWhatIsNoServer) {
  for (const char* text : {"", "two words", "http://", "web1:port", "web1:99999", "http://web 1"}) {
    EXPECT_THAT(thrownBy([&] { parseServer(text); }), HasSubstr("must be a host")) << text;
  }
  EXPECT_THAT(thrownBy([] { parseServer("ftp://web1"); }), HasSubstr("http:// or https://"));
  EXPECT_THAT(thrownBy([] { parseServer("http://me:secret@web1"); }), HasSubstr("--credentials"));
  EXPECT_THAT(thrownBy([] { parseServer("http://:secret@web1"); }), HasSubstr("--credentials"));
  EXPECT_THAT(thrownBy([] { parseServer("http://web1/root?x"); }), HasSubstr("no ?"));
  EXPECT_THAT(thrownBy([] { parseServer("http://web1/root#x"); }), HasSubstr("no #"));
}

TEST(ServerTest, KnowsThisMachine) {
  EXPECT_TRUE(parseServer("localhost").isThisMachine());
  EXPECT_TRUE(parseServer("127.0.0.9:1").isThisMachine());
  EXPECT_TRUE(parseServer("[::1]").isThisMachine());
  EXPECT_FALSE(parseServer("web1").isThisMachine());
}

}  // namespace
