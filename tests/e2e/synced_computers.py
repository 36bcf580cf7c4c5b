"""Two computers that share one folder through two Syncthing instances, all on this machine.

The caller runs in a network namespace of its own that has only the loopback interface
(see enter_private_network), so nothing either instance sends can leave the machine. Each
computer is a pair of namespaces (host name, mounts) held open by one process: its own
host name and machine id, and its own per-user runtime folder for the vault's lock, so
Keyhaven sees two computers. Each Syncthing instance runs inside its computer, with a
configuration written before its first start that names only 127.0.0.1 addresses and
switches off discovery, relays, NAT traversal, reports and upgrades. Every wait is
bounded and every process is stopped by its id.
"""

import copy
import json
import os
import secrets
import select
import signal
import subprocess
import sys
import time
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET
from pathlib import Path

FOLDER_ID = "vault-folder"
PRIVATE_NETWORK_MARK = "KEYHAVEN_SYNC_PRIVATE_NETWORK"
COMMAND_TIMEOUT_S = 60
SETTLE_TIMEOUT_S = 90
POLL_INTERVAL_S = 0.3
# Syncthing's own file names in a synced folder, never a sign that the sides differ.
SYNCTHING_NAMES = (".stfolder", ".stversions", ".syncthing.", "~syncthing~")


def namespaces_available():
    """Whether this process may make the namespaces the computers and their network need."""
    probe = ["unshare", "--net", "--uts", "--mount", "--", "true"]
    return subprocess.run(probe, capture_output=True, timeout=COMMAND_TIMEOUT_S).returncode == 0


def enter_private_network(argv):
    """Runs argv again in a new network namespace with only loopback, unless already there."""
    if os.environ.get(PRIVATE_NETWORK_MARK) == "1":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True, timeout=COMMAND_TIMEOUT_S)
        # Asked of the kernel: /sys/class/net shows the namespace that mounted /sys.
        links = subprocess.run(["ip", "-o", "link", "show"], capture_output=True, text=True, check=True, timeout=30)
        interfaces = sorted(line.split(":")[1].strip() for line in links.stdout.splitlines())
        if interfaces != ["lo"]:
            sys.exit(f"the private network namespace has more than loopback: {interfaces}")
        return
    environment = dict(os.environ, **{PRIVATE_NETWORK_MARK: "1"})
    os.execvpe("unshare", ["unshare", "--net", "--", sys.executable, *argv], environment)


def read_line(stream, timeout_s=COMMAND_TIMEOUT_S):
    """The first line a starting process writes, or an empty text when none comes in time."""
    ready, _, _ = select.select([stream], [], [], timeout_s)
    return stream.readline().strip() if ready else ""


def stop_process(process, grace_s=10):
    """Stops one process that this harness started, by its id, and waits for it."""
    if process.poll() is not None:
        return
    os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=grace_s)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=grace_s)


class Computer:
    """One computer: namespaces with its host name, machine id and runtime folder."""

    def __init__(self, name, root):
        self.name = name
        self.root = Path(root)
        self.sync_folder = self.root / "synced"
        self.sync_folder.mkdir(parents=True)
        (self.sync_folder / ".stfolder").mkdir()
        runtime = self.root / "run-user"
        (runtime / str(os.getuid())).mkdir(parents=True, mode=0o700)
        os.chmod(runtime / str(os.getuid()), 0o700)
        machine_id = self.root / "machine-id"
        machine_id.write_text(secrets.token_hex(16) + "\n")
        (self.root / "config").mkdir()
        setup = (
            f"hostname {name} && mount --bind {machine_id} /etc/machine-id && "
            f"mount --bind {runtime} /run/user && echo ready && exec sleep 86400"
        )
        self.holder = subprocess.Popen(
            ["unshare", "--uts", "--mount", "--propagation", "private", "--", "sh", "-c", setup],
            stdout=subprocess.PIPE,
            text=True,
        )
        if read_line(self.holder.stdout) != "ready":
            stop_process(self.holder)
            raise RuntimeError(f"computer {name} could not be set up")

    def command(self, arguments):
        """arguments, to be run inside this computer's namespaces."""
        return ["nsenter", "-t", str(self.holder.pid), "-u", "-m", "--", *arguments]

    def environment(self):
        return dict(
            os.environ,
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
            XDG_CONFIG_HOME=str(self.root / "config"),
            XDG_RUNTIME_DIR=f"/run/user/{os.getuid()}",
        )

    def run(self, arguments, input_text="", timeout=COMMAND_TIMEOUT_S):
        return subprocess.run(
            self.command(arguments),
            input=input_text,
            capture_output=True,
            text=True,
            env=self.environment(),
            timeout=timeout,
        )

    def stop(self):
        stop_process(self.holder)
        self.holder.stdout.close()


class SyncthingInstance:
    """One Syncthing instance inside a computer, steered through its REST address."""

    def __init__(self, computer, listen_port, gui_port):
        self.computer = computer
        self.home = computer.root / "syncthing"
        self.listen_address = f"tcp://127.0.0.1:{listen_port}"
        self.gui_port = gui_port
        self.api_key = secrets.token_urlsafe(24)
        self.process = None
        generated = computer.run(
            ["syncthing", "generate", f"--home={self.home}", "--no-default-folder", "--skip-port-probing"]
        )
        if generated.returncode != 0:
            raise RuntimeError(f"syncthing generate failed: {generated.stderr}")
        device = computer.run(["syncthing", "--device-id", f"--home={self.home}"])
        self.device_id = device.stdout.strip()

    def write_configuration(self, peer):
        """Writes the whole configuration before the first start: only loopback, nothing outside."""
        path = self.home / "config.xml"
        tree = ET.parse(path)
        root = tree.getroot()
        options = root.find("options")
        settings = {
            "listenAddress": self.listen_address,
            "globalAnnounceServer": "",
            "globalAnnounceEnabled": "false",
            "localAnnounceEnabled": "false",
            "relaysEnabled": "false",
            "natEnabled": "false",
            "startBrowser": "false",
            "urAccepted": "-1",
            "urSeen": "3",
            "urURL": "",
            "autoUpgradeIntervalH": "0",
            "releasesURL": "",
            "crashReportingEnabled": "false",
            "crashReportingURL": "",
            "stunServer": "",
            "stunKeepaliveStartS": "0",
            "announceLANAddresses": "false",
            "restartOnWakeup": "false",
            "reconnectionIntervalS": "1",
        }
        for name, value in settings.items():
            element = options.find(name)
            if element is None:
                element = ET.SubElement(options, name)
            element.text = value
        gui = root.find("gui")
        gui.find("address").text = f"127.0.0.1:{self.gui_port}"
        gui.find("apikey").text = self.api_key
        own_device = root.find("device")
        own_device.set("name", self.computer.name)
        own_device.find("address").text = self.listen_address
        peer_device = ET.SubElement(root, "device", id=peer.device_id, name=peer.computer.name, compression="metadata")
        ET.SubElement(peer_device, "address").text = peer.listen_address
        ET.SubElement(peer_device, "paused").text = "false"
        # The defaults Syncthing wrote (ten conflict copies at most and the like), as a folder
        # made in its own interface gets them; scanned when told, and by the watcher after
        # its usual delay, as on a desktop.
        folder = copy.deepcopy(root.find("defaults/folder"))
        for device in folder.findall("device"):
            folder.remove(device)
        folder.attrib.update(id=FOLDER_ID, label="vault", path=str(self.computer.sync_folder))
        folder.attrib.update(type="sendreceive", rescanIntervalS="3600", fsWatcherEnabled="true", fsWatcherDelayS="10")
        for device_id in (self.device_id, peer.device_id):
            folder.insert(0, ET.Element("device", id=device_id))
        root.append(folder)
        tree.write(path)

    def start(self):
        log = open(self.home / "syncthing.log", "w")
        environment = dict(self.computer.environment(), STNORESTART="1", STNOUPGRADE="1", STNODEFAULTFOLDER="1")
        self.process = subprocess.Popen(
            self.computer.command(
                ["syncthing", "serve", f"--home={self.home}", "--no-browser", "--no-restart", "--no-upgrade"]
            ),
            stdout=log,
            stderr=subprocess.STDOUT,
            env=environment,
        )
        log.close()
        deadline = time.monotonic() + SETTLE_TIMEOUT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"syncthing on {self.computer.name} ended: {self.log_tail()}")
            try:
                if self.get("/rest/system/ping").get("ping") == "pong":
                    return
            except (urllib.error.URLError, ConnectionError):
                pass
            time.sleep(POLL_INTERVAL_S)
        raise RuntimeError(f"syncthing on {self.computer.name} did not answer")

    def log_tail(self):
        return (self.home / "syncthing.log").read_text(errors="replace")[-4000:]

    def request(self, method, path, timeout):
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.gui_port}{path}", method=method, headers={"X-API-Key": self.api_key}
        )
        with urllib.request.urlopen(request, timeout=timeout) as response:
            body = response.read()
        return json.loads(body) if body.strip() else {}

    def get(self, path):
        return self.request("GET", path, timeout=10)

    def post(self, path, timeout=30):
        return self.request("POST", path, timeout=timeout)

    def scan(self):
        """Scans the folder now; returns once the scan is done."""
        self.post(f"/rest/db/scan?folder={FOLDER_ID}", timeout=SETTLE_TIMEOUT_S)

    def is_settled(self, peer):
        """Connected to the peer, nothing to pull, and the peer holds all this side has."""
        connection = self.get("/rest/system/connections")["connections"].get(peer.device_id, {})
        if not connection.get("connected"):
            return False
        status = self.get(f"/rest/db/status?folder={FOLDER_ID}")
        if status.get("state") != "idle" or status.get("needTotalItems", 1) != 0:
            return False
        completion = self.get(f"/rest/db/completion?folder={FOLDER_ID}&device={peer.device_id}")
        return completion.get("completion") == 100 and completion.get("needItems", 1) == 0

    def stop(self):
        if self.process is not None:
            stop_process(self.process)


def folder_snapshot(folder):
    """Every file of a synced folder but Syncthing's own, with its content."""
    snapshot = {}
    for path in sorted(folder.rglob("*")):
        relative = path.relative_to(folder).as_posix()
        if path.is_file() and not any(part.startswith(SYNCTHING_NAMES) for part in relative.split("/")):
            snapshot[relative] = path.read_bytes()
    return snapshot


class SyncedPair:
    """Computers "alpha" and "beta", each with a Syncthing instance, sharing one folder."""

    def __init__(self, root):
        self.root = Path(root)
        self.computers = []
        self.instances = []
        try:
            self.alpha = Computer("alpha", self.root / "alpha")
            self.computers.append(self.alpha)
            self.beta = Computer("beta", self.root / "beta")
            self.computers.append(self.beta)
            alpha_sync = SyncthingInstance(self.alpha, 22001, 28384)
            beta_sync = SyncthingInstance(self.beta, 22002, 28385)
            alpha_sync.write_configuration(beta_sync)
            beta_sync.write_configuration(alpha_sync)
            for instance in (alpha_sync, beta_sync):
                instance.start()
                self.instances.append(instance)
            self.alpha.syncthing = alpha_sync
            self.beta.syncthing = beta_sync
        except BaseException:
            self.stop()
            raise

    def offline(self):
        """Each side pauses the other: both keep working, neither hears of the other."""
        for computer, peer in ((self.alpha, self.beta), (self.beta, self.alpha)):
            computer.syncthing.post(f"/rest/system/pause?device={peer.syncthing.device_id}")

    def online(self):
        # One after the other: two instances dialling each other at once wait out a
        # handshake timeout before either connection is kept.
        for computer, peer in ((self.alpha, self.beta), (self.beta, self.alpha)):
            computer.syncthing.post(f"/rest/system/resume?device={peer.syncthing.device_id}")
            time.sleep(1)

    def settle(self):
        """Waits, bounded, until both sides hold the same files and neither has more to send."""
        for instance in self.instances:
            instance.scan()
        deadline = time.monotonic() + SETTLE_TIMEOUT_S
        previous = None
        while time.monotonic() < deadline:
            settled = self.alpha.syncthing.is_settled(self.beta.syncthing) and self.beta.syncthing.is_settled(
                self.alpha.syncthing
            )
            snapshot = folder_snapshot(self.alpha.sync_folder)
            if settled and snapshot == folder_snapshot(self.beta.sync_folder):
                # Twice alike in a row: no pull was about to start.
                if snapshot == previous:
                    return
                previous = snapshot
            else:
                previous = None
            time.sleep(POLL_INTERVAL_S)
        raise TimeoutError(
            "the two folders did not settle:\n"
            f"alpha: {sorted(folder_snapshot(self.alpha.sync_folder))}\n"
            f"beta: {sorted(folder_snapshot(self.beta.sync_folder))}\n"
            f"{self.alpha.syncthing.log_tail()}\n{self.beta.syncthing.log_tail()}"
        )

    def stop(self):
        for instance in self.instances:
            instance.stop()
        for computer in self.computers:
            computer.stop()
