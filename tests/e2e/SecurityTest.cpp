// SPDX-License-Identifier: Apache-2.0
// Who reaches cimomd, and with what: TLS, passwords, what is refused at the start, what is logged, and what is read
// again while it serves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "Paths.h"
#include "tests/support/client/Cimomd.h"
#include "tests/support/client/HttpClient.h"
#include "tests/support/client/WbemClient.h"
#include "tests/support/system/Build.h"
#include "tests/support/system/Pattern.h"
#include "tests/support/system/Poll.h"

namespace {

using namespace Testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

// Of "secret" and of "changed".
constexpr const char* secretHash = "$5$saltsalt$0IyaXrmV7.sGNS6tirgqHLqX/G.FBvgkYA.lpPdS5sA";

class SecurityTest : public testing::Test {
 protected:
  std::string secretFile(const std::string& name, const std::string& content) const {
    writePrivateFile(directory_ / name, content);
    return directory_ / name;
  }

  std::string passwords(const std::string& content = "admin:" + std::string(secretHash) + "\n") const {
    return secretFile("passwords", content);
  }

  // A key and its certificate for this name, replaced at once as a careful administrator does.
  std::vector<std::string> certificate(const std::string& name) const {
    const Completed made =
        run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", directory_ / "key.pem", "-out", directory_ / "cert.pem", "-days", "1", "-subj", "/CN=" + name});
    EXPECT_EQ(made.status, 0) << made.errors;
    std::filesystem::permissions(directory_ / "key.pem", ownerOnly);
    return {"--tls-certificate", directory_ / "cert.pem", "--tls-key", directory_ / "key.pem"};
  }

  static std::vector<std::string> options(const std::vector<std::string>& more) {
    std::vector<std::string> all = Cimomd::probeOptions();
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }

  static Completed start(const std::vector<std::string>& more) {
    std::vector<std::string> command = options(more);
    command.insert(command.begin(), {built("bin/cimomd"), "--config", "/dev/null", "--port", "0"});
    return run(command);
  }

  // What openssl says of a handshake.
  static std::string handshake(const Cimomd& cimomd, const std::vector<std::string>& more = {}) {
    std::vector<std::string> command = {"openssl", "s_client", "-connect",
                                        "127.0.0.1:" + std::to_string(cimomd.port())};
    command.insert(command.end(), more.begin(), more.end());
    const Completed completed = run(command);
    return completed.output + completed.errors;
  }

  static unsigned login(const Cimomd& cimomd, const std::string& base64) {
    return HttpClient(cimomd.port()).post("/cimom", "", "Authorization: Basic " + base64 + "\r\n").status;
  }

  static constexpr const char* adminSecret = "YWRtaW46c2VjcmV0";
  static constexpr const char* adminWrong = "YWRtaW46d3Jvbmc=";

  TemporaryDirectory directory_;
};

TEST_F(SecurityTest, RefusesOtherMachinesWithoutTlsAndPasswords) {
  std::vector<std::string> tls = certificate("localhost");
  for (const char* address : {"0.0.0.0", "::", "::ffff:0.0.0.0"}) {
    for (std::vector<std::string> more :
         {std::vector<std::string>{}, std::vector<std::string>{"--password-file", passwords()}, tls}) {
      more.insert(more.end(), {"--address", address});
      const Completed refused = start(more);
      EXPECT_EQ(refused.status, 1) << address;
      EXPECT_THAT(refused.errors, AllOf(HasSubstr(std::string("cannot listen on ") + address),
                                        HasSubstr("other machines reach it"), HasSubstr("password-file")));
      EXPECT_EQ(refused.output, "");
    }
  }
  tls.insert(tls.end(), {"--address", "0.0.0.0", "--password-file", passwords()});
  Cimomd cimomd(options(tls));
  EXPECT_TRUE(cimomd.process().output().starts_with("listening on https://0.0.0.0:"));
}

TEST_F(SecurityTest, TakesAnyLoopbackAddressWithoutTls) {
  EXPECT_NO_THROW(Cimomd(options({"--address", "127.0.0.2"})));
  EXPECT_NO_THROW(Cimomd(options({"--address", "::ffff:127.0.0.1"})));
}

TEST_F(SecurityTest, RefusesFilesOfSecretsThatOthersMayRead) {
  const std::vector<std::string> tls = certificate("localhost");
  std::filesystem::permissions(directory_ / "key.pem", ownerOnly | std::filesystem::perms::group_read);
  EXPECT_THAT(start(tls).errors, HasSubstr("key.pem: is open to others than its owner: chmod 600 it"));
}

TEST_F(SecurityTest, RefusesACertificateOfAnotherKey) {
  certificate("localhost");
  std::filesystem::rename(directory_ / "key.pem", directory_ / "other.pem");
  certificate("localhost");
  EXPECT_THAT(start({"--tls-certificate", directory_ / "cert.pem", "--tls-key", directory_ / "other.pem"}).errors,
              HasSubstr("belong together"));
}

TEST_F(SecurityTest, OffersForwardSecrecyFromTls12On) {
  const Cimomd cimomd(options(certificate("localhost")));
  EXPECT_THAT(handshake(cimomd), HasSubstr("TLSv1.3"));
  EXPECT_THAT(handshake(cimomd, {"-tls1_2"}), HasSubstr("Cipher is ECDHE-"));
  EXPECT_THAT(handshake(cimomd, {"-tls1_1", "-cipher", "ALL:@SECLEVEL=0"}), HasSubstr("Cipher is (NONE)"));
  EXPECT_THAT(handshake(cimomd, {"-tls1_2", "-cipher", "kRSA:@SECLEVEL=0"}), HasSubstr("Cipher is (NONE)"));
}

TEST_F(SecurityTest, LogsAFailedLoginOnALineThatCannotBeForged) {
  Cimomd cimomd(options({"--password-file", passwords()}));
  EXPECT_EQ(login(cimomd, adminWrong), 401u);
  // "x\ncimomd: login failed: user \"forged\""
  EXPECT_EQ(login(cimomd, "eApjaW1vbWQ6IGxvZ2luIGZhaWxlZDogdXNlciAiZm9yZ2VkIjpwdw=="), 401u);
  const std::vector<std::string> lines = linesOf(cimomd.process().errors());
  ASSERT_THAT(lines, SizeIs(2));
  EXPECT_EQ(lines[0], "cimomd: login failed: user \"admin\" from 127.0.0.1");
  EXPECT_THAT(lines[1], HasSubstr("user \"x\\x0acimomd"));
}

TEST_F(SecurityTest, SlowsGuessesDownAndServesOthersMeanwhile) {
  const Cimomd cimomd(options({"--password-file", passwords(), "--max-requests", "1"}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(login(cimomd, adminWrong), 401u);
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(login(cimomd, adminWrong), 401u);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  HttpClient waiting(cimomd.port());
  waiting.send(std::string("POST /cimom HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\nAuthorization: Basic ") +
               adminWrong + "\r\n\r\n");
  HttpClient other(cimomd.port(), "127.0.0.2");
  const auto answered = std::chrono::steady_clock::now();
  EXPECT_EQ(other.post("/cimom", "", std::string("Authorization: Basic ") + adminSecret + "\r\n").status, 400u);
  EXPECT_LT(std::chrono::steady_clock::now() - answered, std::chrono::seconds(2));
}

TEST_F(SecurityTest, ReadsPasswordsAndCertificateAgainOnSighup) {
  std::vector<std::string> all = certificate("first.example");
  Cimomd cimomd(options(all));
  EXPECT_THAT(handshake(cimomd), HasSubstr("CN = first.example"));
  Process connected({"openssl", "s_client", "-quiet", "-connect", "127.0.0.1:" + std::to_string(cimomd.port())});
  ASSERT_TRUE(poll([&] { return connected.errors().find("first.example") != std::string::npos; }));
  certificate("second.example");
  cimomd.process().signal(SIGHUP);
  EXPECT_TRUE(poll([&] { return handshake(cimomd).find("CN = second.example") != std::string::npos; }));
  // The connection that was open goes on.
  connected.writeLine("POST /cimom HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\n\r");
  EXPECT_TRUE(poll([&] { return connected.output().starts_with("HTTP/1.1 400"); })) << connected.errors();
}

TEST_F(SecurityTest, KeepsWhatItHasWhereTheNewFileIsBroken) {
  Cimomd cimomd(options({"--password-file", passwords()}));
  EXPECT_EQ(login(cimomd, adminSecret), 400u);
  passwords("admin:plain\n");
  cimomd.process().signal(SIGHUP);
  ASSERT_TRUE(poll([&] { return cimomd.process().errors().find("read again") != std::string::npos; }));
  EXPECT_THAT(cimomd.process().errors(), AllOf(HasSubstr("passwords:1: "), HasSubstr("stays in use")));
  EXPECT_EQ(login(cimomd, adminSecret), 400u);
  passwords("operator:" + std::string(secretHash) + "\n");
  cimomd.process().signal(SIGHUP);
  EXPECT_TRUE(poll([&] { return login(cimomd, adminSecret) == 401u; }));
}

TEST_F(SecurityTest, WritesALineForEachRequestWhereItIsAskedTo) {
  const std::string file = directory_ / "requests";
  Cimomd cimomd(options({"--request-log", file, "--password-file", passwords()}));
  const std::string url = "http://admin:secret@127.0.0.1:" + std::to_string(cimomd.port()) + "/root/test:TEST_Thing";
  EXPECT_EQ(run({"wbemcli", "ein", url}).status, 0);
  ASSERT_TRUE(poll([&] { return readFile(file).find("EnumerateInstanceNames") != std::string::npos; }))
      << readFile(file);
  const std::string line = linesOf(readFile(file)).back();
  EXPECT_THAT(Pattern(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 admin 200 \d+ )"
                      R"(EnumerateInstanceNames root/test:TEST_Thing 0)")
                  .whole(line),
              SizeIs(1))
      << line;
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);
  // Rotation: the file is moved away, and a new one begun.
  std::filesystem::rename(file, file + ".1");
  cimomd.process().signal(SIGHUP);
  ASSERT_TRUE(poll([&] { return std::filesystem::exists(file); }));
  EXPECT_EQ(login(cimomd, adminWrong), 401u);
  EXPECT_TRUE(poll([&] { return readFile(file).find("127.0.0.1 admin 401 ") != std::string::npos; })) << readFile(file);
}

TEST_F(SecurityTest, WritesTheLineOfARequestWithoutALoginToTheStandardOutput) {
  Cimomd cimomd(options({"--request-log", "-", "--server-name", "bmc.example"}));
  const auto ask = [&](const std::string& host) {
    HttpClient client(cimomd.port());
    client.send("POST /cimom HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 0\r\n\r\n");
    return client.receive().status;
  };
  EXPECT_EQ(ask("bmc.example"), 400u);
  EXPECT_EQ(ask("web.example"), 421u);
  ASSERT_TRUE(poll([&] { return linesOf(cimomd.process().output()).size() == 3; })) << cimomd.process().output();
  const std::vector<std::string> lines = linesOf(cimomd.process().output());
  EXPECT_THAT(Pattern(R"(\S+Z 127\.0\.0\.1 - 400 \d+ POST /cimom)").whole(lines[1]), SizeIs(1)) << lines[1];
  EXPECT_THAT(Pattern(R"(\S+Z 127\.0\.0\.1 - 421 \d+ POST /cimom)").whole(lines[2]), SizeIs(1)) << lines[2];
}

TEST_F(SecurityTest, WarnsOfRunningAsRoot) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root";
  }
  std::vector<std::string> command = options({"--config", "/dev/null", "--port", "0"});
  command.insert(command.begin(), built("bin/cimomd"));
  Process cimomd(command);
  EXPECT_TRUE(cimomd.readLine().starts_with("listening on "));
  EXPECT_THAT(cimomd.errors(), HasSubstr("runs as root: user = NAME"));
}

TEST_F(SecurityTest, BecomesTheUserThatItIsToRunAs) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root";
  }
  // What it serves is there for that user to read.
  std::filesystem::permissions(directory_.path(), std::filesystem::perms::others_all,
                               std::filesystem::perm_options::add);
  const std::string probe = SOURCE_DIR "/tests/support/probe/Probe";
  for (const std::string& file :
       {probe + ".mof", probe + ".reg", built("lib/libcimomprobe.so"), built("lib/libinstanceonly.so")}) {
    std::filesystem::copy(file, directory_.path());
  }
  Cimomd cimomd({"--schema", directory_ / "Probe.mof", "--registration", directory_ / "Probe.reg", "--provider-dir",
                 directory_.path(), "--user", "nobody"});
  EXPECT_EQ(cimomd.process().errors(), "");
  EXPECT_THAT(readFile("/proc/" + std::to_string(cimomd.process().id()) + "/status"),
              AllOf(Not(HasSubstr("Uid:\t0")), Not(HasSubstr("Gid:\t0"))));
  EXPECT_THAT(start({"--user", "no-such-user"}).errors, HasSubstr("there is no user \"no-such-user\""));
}

}  // namespace
