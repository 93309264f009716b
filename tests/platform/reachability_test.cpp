#include "platform/Reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/TestUtil.h"

TEST(Reachability, FindsTheNetworkMountThatHoldsAFolder) {
    const std::string table =
        "/dev/vda1 / ext4 rw 0 0\n"
        "srv1:/export/pos /mnt/pos nfs4 rw 0 0\n"
        "//fileserver/caja /mnt/caja cifs rw 0 0\n"
        "/dev/vdb1 /mnt/pos/local ext4 rw 0 0\n"
        "user@host9:/data /mnt/ssh\\040dir fuse.sshfs rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n";
    struct Caso {
        std::string path, server;
        int port;
    };
    for (const auto& c : std::vector<Caso>{{"/mnt/pos/out", "srv1", 2049},
                                           {"/mnt/pos", "srv1", 2049},
                                           {"/mnt/caja/respuestas", "fileserver", 445},
                                           {"/mnt/ssh dir/x", "host9", 22},
                                           {"/mnt/pos/local/out", "", 0},
                                           {"/mnt/posx", "", 0},
                                           {"/tmp/out", "", 0}}) {
        auto m = platform::FindNetworkMount(c.path, table);
        if (c.server.empty()) {
            EXPECT_FALSE(m) << c.path;
        } else {
            ASSERT_TRUE(m) << c.path;
            EXPECT_EQ(m->server, c.server) << c.path;
            EXPECT_EQ(m->probePort, c.port) << c.path;
        }
    }
}

// Where shares are mounted now, and where the system's configuration mounts them.
TEST(Reachability, MountPointsMountedAndConfigured) {
    const std::string table =
        "/dev/vda1 / ext4 rw 0 0\n"
        "srv1:/export/pos /mnt/pos nfs4 rw 0 0\n"
        "user@host9:/data /mnt/ssh\\040dir fuse.sshfs rw 0 0\n";
    for (const auto& [path, mounted] :
         std::vector<std::pair<std::string, bool>>{{"/mnt/pos", true},
                                                   {"/mnt/pos/", true},
                                                   {"/mnt/pos/out", false},
                                                   {"/mnt/ssh dir", true},
                                                   {"/mnt/caja", false},
                                                   {"/", true}})
        EXPECT_EQ(platform::IsMountPoint(path, table), mounted) << path;

    const std::string fsTab =
        "# /etc/fstab\n"
        "UUID=1234 / ext4 defaults 0 1\n"
        "\n"
        "  //fileserver/caja  /mnt/caja/  cifs  credentials=/root/c,noauto 0 0\n"
        "/dev/vdb2 none swap sw 0 0\n"
        "/swapfile swap swap defaults 0 0\n"
        "srv1:/export/pos /mnt/ssh\\040dir nfs4 rw 0 0\n"
        "#srv2:/old /mnt/old nfs rw 0 0\n"
        "broken-line\n";
    EXPECT_EQ(platform::ConfiguredMountPoints(fsTab),
              (std::vector<std::filesystem::path>{"/", "/mnt/caja", "/mnt/ssh dir"}));
}

TEST(Reachability, ProbeCountsAnsweringAndRefusingHostsAsUp) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    EXPECT_TRUE(platform::ProbeHost("127.0.0.1", port, std::chrono::milliseconds(1000)));
    ::close(fd);
    EXPECT_TRUE(platform::ProbeHost("127.0.0.1", port,
                                    std::chrono::milliseconds(1000)));  // refused: host up
    EXPECT_FALSE(platform::ProbeHost("no-such-host.invalid", 445, std::chrono::milliseconds(1000)));
}

TEST(Reachability, ALocalFolderIsReachableWhenItExists) {
    testutil::TempDir dir;
    EXPECT_TRUE(platform::IsFolderReachable(dir.path()));
    EXPECT_FALSE(platform::IsFolderReachable(dir / "missing"));
    EXPECT_FALSE(platform::IsFolderReachable(""));
    testutil::WriteFile(dir / "file", "x");
    EXPECT_FALSE(platform::IsFolderReachable(dir / "file"));
}
