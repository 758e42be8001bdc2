"""An APT repository of Debian packages, published for players' apt.

The layout is the one apt expects of a signed repository:

    REPOSITORY/pool/COMPONENT/<initial>/<package>/<package>_<version>_<arch>.deb
    REPOSITORY/dists/SUITE/COMPONENT/binary-<arch>/Packages{,.gz,.xz}
    REPOSITORY/dists/SUITE/COMPONENT/binary-<arch>/by-hash/SHA256/<digest>
    REPOSITORY/dists/SUITE/{Release,Release.gpg,InRelease}
    REPOSITORY/<keyring>                 the public keys that signed it

Every version published stays in the pool and in the index, so a player can
go back to an earlier one; a version, once published, never changes. A
publish makes the new suite beside the published one, signs and checks it,
then puts the packages in place first and the signed Release last, each file
by a rename, and the indexes also under their digests (Acquire-By-Hash): a
player whose apt reads the repository meanwhile sees the old state or the new
one, never a Release that names indexes it cannot fetch. A publish that fails
leaves the repository as it was.
"""
import argparse
import fcntl
import gzip
import hashlib
import lzma
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Debian policy's forms: a field that becomes part of a path or a file name
# must not be able to leave its folder.
PACKAGE_NAME = re.compile(r"[a-z0-9][a-z0-9+.-]+")
VERSION = re.compile(r"([0-9]+:)?[0-9][A-Za-z0-9.+~-]*")
ARCHITECTURE = re.compile(r"[a-z0-9][a-z0-9-]*")
# Suites, components and the keyring's name are folders and files of the
# repository, named by the operator.
PATH_NAME = re.compile(r"[A-Za-z0-9][A-Za-z0-9._-]*")
# Release fields that apt compares between two updates: a change makes every
# player's `apt update` stop until they accept it.
TRACKED_FIELDS = ("Origin", "Label", "Suite", "Codename")
SIGNED = ("Release", "Release.gpg", "InRelease")


class PublishError(Exception):
    """Nothing more is written; the message says why."""


def run(command, **kwargs):
    """Runs a command with its output captured; a failure names it."""
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        detail = result.stderr.decode(errors="replace").strip()
        raise PublishError(f"{command[0]} failed ({result.returncode}): {detail}")
    return result.stdout


class Package:
    """A .deb file and the control fields that place it in the pool."""

    def __init__(self, path):
        self.path = path
        try:
            fields = subprocess.run(["dpkg-deb", "--field", path, "Package", "Version", "Architecture"],
                                    capture_output=True, check=True, text=True).stdout
        except subprocess.CalledProcessError as error:
            raise PublishError(f"{path} is not a Debian package: {error.stderr.strip()}") from None
        values = dict(line.split(": ", 1) for line in fields.splitlines() if ": " in line)
        self.name = values.get("Package", "")
        self.version = values.get("Version", "")
        self.architecture = values.get("Architecture", "")
        for field, value, form in (("Package", self.name, PACKAGE_NAME), ("Version", self.version, VERSION),
                                   ("Architecture", self.architecture, ARCHITECTURE)):
            if not form.fullmatch(value):
                raise PublishError(f"{path}: its {field} {value!r} is not a valid Debian {field.lower()}")

    def pool_path(self, component):
        """Where Debian archives keep it; the epoch is never in a file name."""
        initial = self.name[:4] if self.name.startswith("lib") else self.name[0]
        upstream = self.version.split(":", 1)[-1]
        return os.path.join("pool", component, initial, self.name,
                            f"{self.name}_{upstream}_{self.architecture}.deb")


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_file(path, data, staging):
    """Writes readable-by-all data at path by a rename from staging."""
    os.makedirs(os.path.dirname(path), mode=0o755, exist_ok=True)
    fd, temporary = tempfile.mkstemp(dir=staging)
    with os.fdopen(fd, "wb") as file:
        file.write(data)
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


def read_release_fields(path):
    """The single-line fields of a Release file, or {} where there is none."""
    try:
        with open(path, encoding="utf-8") as file:
            lines = file.read().splitlines()
    except FileNotFoundError:
        return {}
    fields = {}
    for line in lines:
        if line and not line[0].isspace() and ": " in line:
            name, value = line.split(": ", 1)
            fields[name] = value
    return fields


def single_line(name, value):
    if value is not None and (not value or any(ord(c) < 0x20 or c == "\x7f" for c in value)):
        raise PublishError(f"--{name} must be one line of text")
    return value


class Publisher:
    def __init__(self, options):
        self.options = options
        self.repository = os.path.abspath(options.repository)
        self.gpg = ["gpg"] + (["--homedir", options.gnupg_home] if options.gnupg_home else [])
        self.release_values = {"Origin": options.origin, "Label": options.label, "Suite": options.suite,
                               "Codename": options.codename, "Description": options.description}
        self.check_options()

    def check_options(self):
        o = self.options
        for name, value in (("suite", o.suite), ("component", o.component), ("keyring-name", o.keyring_name)):
            if not PATH_NAME.fullmatch(value):
                raise PublishError(f"--{name} {value!r}: letters, digits, '.', '_' and '-' only")
        if o.codename is not None and not PATH_NAME.fullmatch(o.codename):
            raise PublishError(f"--codename {o.codename!r}: letters, digits, '.', '_' and '-' only")
        if not o.keyring_name.endswith(".gpg"):
            raise PublishError("--keyring-name must end in .gpg (a binary keyring, as apt reads it)")
        for name in ("origin", "label", "description"):
            single_line(name, getattr(o, name))
        if o.url is not None and not re.fullmatch(r"https?://[^\s\"']+", o.url):
            raise PublishError(f"--url {o.url!r}: an http or https URL")
        if o.valid_for is not None and o.valid_for < 1:
            raise PublishError("--valid-for is a number of days, at least 1")

    # -- the keys --------------------------------------------------------

    def check_keys(self):
        """Each key must be a secret key here that can sign."""
        for key in self.options.keys:
            listing = subprocess.run(self.gpg + ["--batch", "--with-colons", "--list-secret-keys", "--", key],
                                     capture_output=True, text=True)
            records = [line.split(":") for line in listing.stdout.splitlines()]
            usable = [r for r in records if r[0] in ("sec", "ssb") and r[1] not in ("e", "r", "d", "i")
                      and "s" in r[11]]
            if listing.returncode != 0 or not usable:
                raise PublishError(f"no usable signing key {key!r} in the gpg home "
                                   f"({self.options.gnupg_home or os.environ.get('GNUPGHOME', '~/.gnupg')})")

    def export_keys(self):
        keyring = run(self.gpg + ["--batch", "--export", "--export-options", "export-minimal", "--"]
                      + self.options.keys)
        if not keyring:
            raise PublishError("gpg exported no public key")
        return keyring

    def sign(self, release, staging):
        """InRelease (the Release clear-signed) and Release.gpg (detached)."""
        signers = [argument for key in self.options.keys for argument in ("--local-user", key)]
        common = self.gpg + ["--armor", "--digest-algo", "SHA512"] + signers
        release_path = os.path.join(staging, "Release")
        inrelease = os.path.join(staging, "InRelease")
        detached = os.path.join(staging, "Release.gpg")
        with open(release_path, "wb") as file:
            file.write(release)
        run(common + ["--output", inrelease, "--clearsign", release_path])
        run(common + ["--output", detached, "--detach-sign", release_path])
        return inrelease, detached

    def verify(self, keyring, inrelease, detached, staging):
        """The signatures verify against the keyring players are given."""
        keyring_path = os.path.join(staging, "keyring.gpg")
        with open(keyring_path, "wb") as file:
            file.write(keyring)
        gpgv = ["gpgv", "--keyring", keyring_path]
        run(gpgv + [inrelease])
        run(gpgv + [detached, os.path.join(staging, "Release")])

    # -- the pool and the indexes ---------------------------------------

    def plan_pool(self, packages):
        """The packages the pool lacks, each with its place; any that would
        change a published version refuses the whole publish."""
        new = {}
        for package in packages:
            relative = package.pool_path(self.options.component)
            target = os.path.join(self.repository, relative)
            digest = sha256_of(package.path)
            if os.path.exists(target) or relative in new:
                published = sha256_of(target) if os.path.exists(target) else new[relative][1]
                if published != digest:
                    raise PublishError(
                        f"{relative} is published already with other contents: a published version never "
                        f"changes (players who fetched it would fail its hash), so give the new build a "
                        f"higher version")
                print(f"{relative}: already published")
                continue
            new[relative] = (package, digest)
        return {relative: package for relative, (package, _) in new.items()}

    def add_to_pool(self, new, staging, added):
        """Copies the new packages in, each path into added as it lands."""
        for relative, package in new.items():
            target = os.path.join(self.repository, relative)
            os.makedirs(os.path.dirname(target), mode=0o755, exist_ok=True)
            fd, temporary = tempfile.mkstemp(dir=staging)
            os.close(fd)
            shutil.copyfile(package.path, temporary)
            os.chmod(temporary, 0o644)
            os.replace(temporary, target)
            added.append(target)

    def architectures(self):
        """The architectures of the packages in the pool; "all" goes into each."""
        found = set()
        pool = os.path.join(self.repository, "pool", self.options.component)
        for _, _, files in os.walk(pool):
            for name in files:
                if name.endswith(".deb"):
                    architecture = name[:-4].rsplit("_", 1)[-1]
                    if architecture != "all":
                        found.add(architecture)
        if not found:
            raise PublishError(f"pool/{self.options.component} holds no package of an architecture "
                               f"(only \"all\" or none): nothing for apt to index")
        return sorted(found)

    def write_indexes(self, architectures, suite_dir, staging):
        for architecture in architectures:
            index = run(["apt-ftparchive", "--arch", architecture, "-o", "APT::FTPArchive::MD5=false",
                         "-o", "APT::FTPArchive::SHA1=false", "packages",
                         os.path.join("pool", self.options.component)], cwd=self.repository)
            folder = os.path.join(suite_dir, self.options.component, f"binary-{architecture}")
            # The compressed ones first: apt prefers them, and the release
            # step lists what it finds.
            write_file(os.path.join(folder, "Packages.xz"), lzma.compress(index, preset=9), staging)
            write_file(os.path.join(folder, "Packages.gz"), gzip.compress(index, 9, mtime=0), staging)
            write_file(os.path.join(folder, "Packages"), index, staging)

    def release(self, suite_dir, architectures):
        """The Release text; apt-ftparchive also files each index by its digest."""
        settings = {"Architectures": " ".join(architectures), "Components": self.options.component}
        settings.update({name: value for name, value in self.release_values.items() if value is not None})
        if self.options.valid_for is not None:
            settings["ValidTime"] = str(self.options.valid_for * 86400)
        command = ["apt-ftparchive", "-o", "APT::FTPArchive::DoByHash=true",
                   "-o", "APT::FTPArchive::MD5=false", "-o", "APT::FTPArchive::SHA1=false",
                   "-o", "APT::FTPArchive::Release::Default-Patterns=false"]
        for pattern in ("Packages", "Packages.gz", "Packages.xz"):
            command += ["-o", f"APT::FTPArchive::Release::Patterns::={pattern}"]
        for name, value in settings.items():
            command += ["-o", f"APT::FTPArchive::Release::{name}={value}"]
        return run(command + ["release", "."], cwd=suite_dir)

    def check_release_change(self, suite_dir):
        if self.options.allow_release_change:
            return
        published = read_release_fields(os.path.join(suite_dir, "Release"))
        if not published:
            return
        for name in TRACKED_FIELDS:
            if published.get(name) != self.release_values[name]:
                raise PublishError(
                    f"the published Release has {name} {published.get(name)!r}, this publish {self.release_values[name]!r}: "
                    f"every player's apt update would stop until they accept the change. Give the same values, or "
                    f"--allow-release-change to make it anyway")

    def sources_entry(self):
        return (f"Types: deb\nURIs: {self.options.url}\nSuites: {self.options.suite}\n"
                f"Components: {self.options.component}\n"
                f"Signed-By: /etc/apt/keyrings/{self.options.keyring_name}\n").encode()

    # -- the whole publish ------------------------------------------------

    def stage_suite(self, suite_dir, staged_suite):
        """A copy of the published suite but its Release, to make the next in."""
        if os.path.isdir(suite_dir):
            shutil.copytree(suite_dir, staged_suite,
                            ignore=lambda folder, names: SIGNED if folder == suite_dir else ())
        else:
            os.makedirs(staged_suite)

    @staticmethod
    def install_suite(staged_suite, staging, suite_dir):
        """The staged suite into place: the indexes under their digests
        first, then by their names, then the signed Release; last, the
        digests apt-ftparchive no longer keeps."""
        staged = []
        for parent, _, files in os.walk(staged_suite):
            staged += [os.path.relpath(os.path.join(parent, name), staged_suite) for name in files]
        staged.sort(key=lambda relative: "by-hash" not in relative.split(os.sep))
        for relative in staged:
            target = os.path.join(suite_dir, relative)
            os.makedirs(os.path.dirname(target), mode=0o755, exist_ok=True)
            os.replace(os.path.join(staged_suite, relative), target)
        for name in SIGNED:
            os.chmod(os.path.join(staging, name), 0o644)
            os.replace(os.path.join(staging, name), os.path.join(suite_dir, name))
        kept = set(staged)
        for parent, _, files in os.walk(suite_dir):
            for name in files:
                relative = os.path.relpath(os.path.join(parent, name), suite_dir)
                if "by-hash" in relative.split(os.sep) and relative not in kept:
                    os.remove(os.path.join(parent, name))

    def publish(self):
        self.check_keys()
        packages = [Package(path) for path in self.options.packages]
        os.makedirs(self.repository, mode=0o755, exist_ok=True)
        suite_dir = os.path.join(self.repository, "dists", self.options.suite)
        # One publish at a time: the lock is on the repository's folder itself.
        lock = os.open(self.repository, os.O_RDONLY | os.O_DIRECTORY)
        staging = None
        added = []
        try:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                raise PublishError(f"another publish into {self.repository} is running") from None
            self.check_release_change(suite_dir)
            new = self.plan_pool(packages)
            staging = tempfile.mkdtemp(prefix=".publish-", dir=self.repository)
            keyring = self.export_keys()
            # The new packages go in first: until a Release names them, no
            # player's apt sees them.
            self.add_to_pool(new, staging, added)
            architectures = self.architectures()
            staged_suite = os.path.join(staging, "suite")
            self.stage_suite(suite_dir, staged_suite)
            self.write_indexes(architectures, staged_suite, staging)
            release = self.release(staged_suite, architectures)
            inrelease, detached = self.sign(release, staging)
            self.verify(keyring, inrelease, detached, staging)
            write_file(os.path.join(self.repository, self.options.keyring_name), keyring, staging)
            if self.options.url is not None:
                write_file(os.path.join(self.repository, "velnariquorleth.sources"), self.sources_entry(), staging)
            self.install_suite(staged_suite, staging, suite_dir)
        except BaseException:
            # Nothing names them: a failed publish leaves the pool as it was.
            for path in added:
                os.remove(path)
            raise
        finally:
            if staging is not None:
                shutil.rmtree(staging, ignore_errors=True)
            os.close(lock)
        for path in added:
            print(f"{os.path.relpath(path, self.repository)}: added")
        print(f"published dists/{self.options.suite} for {', '.join(architectures)}, "
              f"signed by {', '.join(self.options.keys)}")

def parse_arguments(arguments):
    parser = argparse.ArgumentParser(
        prog="publish",
        description="Adds Debian packages to an APT repository folder and signs its Release "
                    "(InRelease and Release.gpg) with the given key. Serve the folder as it is.")
    parser.add_argument("repository", help="the repository's folder (made when missing)")
    parser.add_argument("packages", nargs="*", metavar="DEB",
                        help="packages to add; none re-signs what is published")
    parser.add_argument("--key", dest="keys", action="append", required=True, metavar="KEY",
                        help="a secret key's fingerprint or user ID; twice signs with both (a key rotation)")
    parser.add_argument("--gnupg-home", help="gpg's home folder (default: $GNUPGHOME or ~/.gnupg)")
    parser.add_argument("--suite", default="stable", help="the suite players name (default: stable)")
    parser.add_argument("--codename", help="the suite's codename (default: none)")
    parser.add_argument("--component", default="main", help="(default: main)")
    parser.add_argument("--origin", default="VelnariQuorleth", help="(default: VelnariQuorleth)")
    parser.add_argument("--label", default="VelnariQuorleth", help="(default: VelnariQuorleth)")
    parser.add_argument("--description", help="the Release's description")
    parser.add_argument("--valid-for", type=int, metavar="DAYS",
                        help="the Release expires after DAYS: players' apt refuses an older copy from then "
                             "on, so publish again within that time (default: it never expires)")
    parser.add_argument("--keyring-name", default="velnariquorleth-archive-keyring.gpg",
                        help="the exported public keyring's file name in the repository")
    parser.add_argument("--url", help="the repository's address: also writes the players' .sources file")
    parser.add_argument("--allow-release-change", action="store_true",
                        help="publish though Origin, Label, Suite or Codename differ from what is published")
    return parser.parse_intermixed_args(arguments)


def main(arguments=None):
    try:
        Publisher(parse_arguments(sys.argv[1:] if arguments is None else arguments)).publish()
    except PublishError as error:
        print(f"publish: {error}", file=sys.stderr)
        return 1
    return 0
