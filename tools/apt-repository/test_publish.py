"""The publish tool on small packages of its own: the layout apt reads, the
signatures players' keyring verifies, every version kept, and each refusal
leaving the repository as it was.

Run: python3 -m unittest discover -s tools/apt-repository
"""
import contextlib
import gzip
import hashlib
import io
import lzma
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import repository  # noqa: E402

TOOLS = ("gpg", "gpgv", "gpgconf", "dpkg-deb", "apt-ftparchive")


def make_deb(folder, name="velnariquorleth", version="1.0", architecture="amd64", payload=b"one"):
    """A package of one file; --nocheck lets it carry fields dpkg-deb would refuse."""
    root = tempfile.mkdtemp(dir=folder)
    os.makedirs(os.path.join(root, "DEBIAN"))
    os.makedirs(os.path.join(root, "usr/share/doc/x"))
    with open(os.path.join(root, "usr/share/doc/x/file"), "wb") as file:
        file.write(payload)
    with open(os.path.join(root, "DEBIAN/control"), "w") as file:
        file.write(f"Package: {name}\nVersion: {version}\nArchitecture: {architecture}\n"
                   f"Maintainer: Test <test@velnariquorleth.invalid>\nDescription: a test package\n")
    path = f"{root}.deb"
    subprocess.run(["dpkg-deb", "--root-owner-group", "--nocheck", "--build", root, path],
                   check=True, capture_output=True)
    return path


def tree(folder):
    """Every file under folder with its contents, to compare before and after."""
    found = {}
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = hashlib.sha256(file.read()).hexdigest()
    return found


class PublishTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if missing:
            message = f"{', '.join(missing)} not installed (scripts/bootstrap installs them)"
            if os.environ.get("CI") == "true":
                raise RuntimeError(message)
            raise unittest.SkipTest(message)
        cls.folder = tempfile.mkdtemp()
        cls.home = os.path.join(cls.folder, "gnupg")
        os.mkdir(cls.home, 0o700)
        # No passphrase can be asked for here: a key that has one cannot sign.
        with open(os.path.join(cls.home, "gpg-agent.conf"), "w") as file:
            file.write("pinentry-program /bin/false\n")
        cls.keys = [cls.new_key("operator"), cls.new_key("rotated")]
        cls.locked_key = cls.new_key("locked", passphrase="secret")

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["gpgconf", "--homedir", cls.home, "--kill", "gpg-agent"], capture_output=True)
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def new_key(cls, name, passphrase=""):
        gpg = ["gpg", "--homedir", cls.home, "--batch"]
        subprocess.run(gpg + ["--pinentry-mode", "loopback", "--passphrase", passphrase, "--quick-gen-key", f"{name} <{name}@velnariquorleth.invalid>",
                              "ed25519", "sign", "1d"], check=True, capture_output=True)
        listing = subprocess.run(gpg + ["--with-colons", "--list-secret-keys", f"{name}@velnariquorleth.invalid"],
                                 check=True, capture_output=True, text=True).stdout
        return next(line.split(":")[9] for line in listing.splitlines() if line.startswith("fpr:"))

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=self.folder)
        self.repo = os.path.join(self.work, "repository")

    def publish(self, *arguments, keys=None):
        keys = self.keys[:1] if keys is None else keys
        options = ["--gnupg-home", self.home] + [argument for key in keys for argument in ("--key", key)]
        errors = io.StringIO()
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(errors):
            status = repository.main(options + [self.repo] + list(arguments))
        return status, errors.getvalue()

    def read(self, relative):
        with open(os.path.join(self.repo, relative), "rb") as file:
            return file.read()

    def test_two_versions_published_in_turn(self):
        first, second = make_deb(self.work, version="1:1.0-1"), make_deb(self.work, version="1:1.1-1", payload=b"two")
        self.assertEqual(self.publish(first, "--url", "https://apt.example.com/games/"), (0, ""))
        first_indexes = set(os.listdir(os.path.join(self.repo, "dists/stable/main/binary-amd64/by-hash/SHA256")))
        # The next version signed by both keys, as in a key rotation.
        self.assertEqual(self.publish(second, keys=self.keys), (0, ""))

        pool = "pool/main/v/velnariquorleth"
        self.assertEqual(sorted(os.listdir(os.path.join(self.repo, pool))),
                         ["velnariquorleth_1.0-1_amd64.deb", "velnariquorleth_1.1-1_amd64.deb"])
        index = self.read("dists/stable/main/binary-amd64/Packages")
        self.assertIn(b"Version: 1:1.0-1\n", index)
        self.assertIn(b"Version: 1:1.1-1\n", index)
        self.assertIn(f"Filename: {pool}/velnariquorleth_1.1-1_amd64.deb\n".encode(), index)
        self.assertEqual(gzip.decompress(self.read("dists/stable/main/binary-amd64/Packages.gz")), index)
        self.assertEqual(lzma.decompress(self.read("dists/stable/main/binary-amd64/Packages.xz")), index)

        release = self.read("dists/stable/Release").decode()
        for line in ("Origin: VelnariQuorleth", "Suite: stable", "Components: main", "Architectures: amd64",
                     "Acquire-By-Hash: yes"):
            self.assertIn(line + "\n", release)
        self.assertNotIn("MD5Sum", release)
        self.assertNotIn("SHA1", release)
        # Each index the Release names is there under its digest, and the
        # earlier publish's indexes stay for an apt that read its Release.
        by_hash = set(os.listdir(os.path.join(self.repo, "dists/stable/main/binary-amd64/by-hash/SHA256")))
        self.assertIn(hashlib.sha256(index).hexdigest(), by_hash)
        self.assertLessEqual(first_indexes, by_hash)

        # Both signatures verify against the keyring players are given.
        keyring = os.path.join(self.repo, "velnariquorleth-archive-keyring.gpg")
        for signed in (["InRelease"], ["Release.gpg", "Release"]):
            verified = subprocess.run(["gpgv", "--status-fd", "1", "--keyring", keyring]
                                      + [os.path.join(self.repo, "dists/stable", name) for name in signed],
                                      capture_output=True, text=True)
            self.assertEqual(verified.returncode, 0, verified.stderr)
            for key in self.keys:
                self.assertIn(f"[GNUPG:] VALIDSIG {key} ", verified.stdout)
        self.assertEqual(self.read("velnariquorleth.sources").decode(),
                         "Types: deb\nURIs: https://apt.example.com/games/\nSuites: stable\nComponents: main\n"
                         "Signed-By: /etc/apt/keyrings/velnariquorleth-archive-keyring.gpg\n")
        for path in tree(self.repo):
            self.assertEqual(os.stat(os.path.join(self.repo, path)).st_mode & 0o777, 0o644, path)
        self.assertFalse([name for name in os.listdir(self.repo) if name.startswith(".")])

    def test_the_same_package_again_changes_nothing_but_the_signature(self):
        package = make_deb(self.work)
        self.assertEqual(self.publish(package), (0, ""))
        pool_before = {k: v for k, v in tree(self.repo).items() if k.startswith("pool/")}
        self.assertEqual(self.publish(package), (0, ""))
        self.assertEqual({k: v for k, v in tree(self.repo).items() if k.startswith("pool/")}, pool_before)

    def test_refusals_leave_the_repository_as_it_was(self):
        published = make_deb(self.work)
        self.assertEqual(self.publish(published), (0, ""))
        not_a_package = os.path.join(self.work, "notes.deb")
        with open(not_a_package, "w") as file:
            file.write("not a package")
        cases = [
            ("a file that is no package", [not_a_package], None, "is not a Debian package"),
            ("fields dpkg refuses", [make_deb(self.work, version="1.0/../../../x")], None,
             "is not a Debian package"),
            # dpkg-deb only warns of this one.
            ("an architecture that leaves its folder", [make_deb(self.work, architecture="../x")], None,
             "not a valid Debian architecture"),
            ("a published version with other contents", [make_deb(self.work, payload=b"changed")], None,
             "published already with other contents"),
            ("two packages of one version that differ",
             [make_deb(self.work, version="2.0"), make_deb(self.work, version="2.0", payload=b"other")], None,
             "published already with other contents"),
            ("a key that is not here", [make_deb(self.work, version="2.0")], ["0000000000000000DEADBEEF00000000DEADBEEF"],
             "no usable signing key"),
            ("a key that cannot sign now, after the new package went in",
             [make_deb(self.work, version="2.0")], [self.locked_key], "gpg failed"),
            ("a changed Origin", ["--origin", "Someone else", make_deb(self.work, version="2.0")], None,
             "Origin 'VelnariQuorleth'"),
            ("a suite that leaves its folder", ["--suite", "../stable", make_deb(self.work, version="2.0")], None,
             "--suite"),
            ("a URL that is not http or https", ["--url", "ftp://example.com/"], None, "--url"),
            ("a URL that adds a field", ["--url", "https://example.com/\nSigned-By: /tmp/k.gpg"], None, "--url"),
            ("a description of two lines", ["--description", "one\nTwo: x"], None, "one line"),
        ]
        before = tree(self.repo)
        for what, arguments, keys, reason in cases:
            with self.subTest(what):
                status, errors = self.publish(*arguments, keys=keys)
                self.assertEqual(status, 1)
                self.assertIn(reason, errors)
                self.assertEqual(tree(self.repo), before)
                self.assertEqual(sorted(os.listdir(self.repo)),
                                 ["dists", "pool", "velnariquorleth-archive-keyring.gpg"])

    def test_a_changed_origin_is_published_when_allowed(self):
        self.assertEqual(self.publish(make_deb(self.work)), (0, ""))
        self.assertEqual(self.publish("--origin", "Another operator", "--allow-release-change"), (0, ""))
        self.assertIn("Origin: Another operator\n", self.read("dists/stable/Release").decode())

    def test_valid_until_when_asked(self):
        self.assertEqual(self.publish(make_deb(self.work), "--valid-for", "7"), (0, ""))
        release = repository.read_release_fields(os.path.join(self.repo, "dists/stable/Release"))
        self.assertIn("Valid-Until", release)


if __name__ == "__main__":
    unittest.main()
