"""One vault on two computers that sync it through real Syncthing instances.

Each case changes the vault on both computers in a way a sync tool turns into a conflict
copy (both offline, or two writes closer together than the sync delay), lets the
instances settle, and checks that nothing either side wrote is lost: at once, in the vault
or a conflict copy that keyhaven-vault names; and after the next write on each side, in
the vault itself on both computers, with no conflict copy left.

The window's cases drive the real keyhaven window on one computer, on a private X
display, where it meets what the other computer wrote.

Usage: tst_sync_two_computers.py KEYHAVEN_VAULT_EXE KEYHAVEN_EXE [unittest arguments]
Exits 77 (skipped) when syncthing, unshare or nsenter is missing or the process is not
root; the window's cases are skipped without Xvfb and xdotool.
"""

import os
import re
import shutil
import signal
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sync_window  # noqa: E402
import synced_computers  # noqa: E402

SKIPPED = 77
PASSPHRASE = "correct horse 1"
NEW_PASSPHRASE = "battery staple 2"
# Syncthing's conflict copies of the vault's files (its step back too), and of the vault itself.
CONFLICT_COPY = re.compile(r"^vault\.(?:dat\.)?sync-conflict-\d{8}-\d{6}-[0-9A-Z]{7}\.")
VAULT_CONFLICT_COPY = re.compile(r"^vault\.sync-conflict-\d{8}-\d{6}-[0-9A-Z]{7}\.dat$")
# Set in main: the programs from the command line, the computers, and the display.
VAULT_TOOL = None
WINDOW_PROGRAM = None
PAIR = None
DISPLAY = None


def lines(text):
    return [line for line in text.split("\n") if line]


class VaultOnComputer:
    """keyhaven-vault on one computer, for one vault file in the synced folder."""

    def __init__(self, computer, case):
        self.computer = computer
        self.folder = computer.sync_folder / case
        self.path = self.folder / "vault.dat"

    def run(self, arguments, passphrase_lines):
        return self.computer.run([VAULT_TOOL, *arguments], "".join(line + "\n" for line in passphrase_lines))

    def must(self, arguments, passphrase_lines):
        result = self.run(arguments, passphrase_lines)
        if result.returncode != 0:
            raise AssertionError(
                f"{self.computer.name}: keyhaven-vault {' '.join(arguments)} failed ({result.returncode}): "
                f"{result.stderr}"
            )
        return result

    def add(self, site, password, passphrase=PASSPHRASE):
        lines_in = [passphrase, passphrase, password] if not self.path.exists() else [passphrase, password]
        return self.must(["add", str(self.path), site, f"{site}-login"], lines_in)

    def edit_password(self, site, password, passphrase=PASSPHRASE):
        return self.must(["edit", str(self.path), site, "--password"], [passphrase, password])

    def remove(self, site, passphrase=PASSPHRASE):
        return self.must(["rm", str(self.path), site], [passphrase])

    def change_passphrase(self, old, new):
        return self.must(["passwd", str(self.path)], [old, new, new])

    def sites(self, passphrase=PASSPHRASE, path=None):
        listed = self.must(["list", str(path or self.path)], [passphrase])
        return sorted(line.split("\t")[0] for line in lines(listed.stdout))

    def password(self, site, passphrase=PASSPHRASE):
        return self.must(["show", str(self.path), site], [passphrase]).stdout.rstrip("\n")

    def opens(self, path, passphrase):
        return self.run(["verify", str(path)], [passphrase]).returncode == 0

    def conflict_copies(self, pattern=CONFLICT_COPY):
        return sorted(path for path in self.folder.iterdir() if pattern.search(path.name))


class SyncedVaultCase(unittest.TestCase):
    """The vault of one case, in a folder of its own inside the synced folder."""

    def setUp(self):
        case = self.id().rsplit(".", 1)[-1]
        self.alpha = VaultOnComputer(PAIR.alpha, case)
        self.beta = VaultOnComputer(PAIR.beta, case)
        self.alpha.folder.mkdir()

    def tearDown(self):
        PAIR.online()

    def settle(self):
        PAIR.settle()

    def assert_nothing_lost_yet(self, sites, passphrases=(PASSPHRASE,)):
        """Right after the sync: every site is in the vault or a conflict copy, and list names
        the copies. Returns how many conflict copies of the vault there are."""
        found = set()
        copies = self.alpha.conflict_copies(VAULT_CONFLICT_COPY)
        for path in [self.alpha.path, *copies]:
            for passphrase in passphrases:
                if self.alpha.opens(path, passphrase):
                    found.update(self.alpha.sites(passphrase, path))
                    break
        self.assertTrue(set(sites) <= found, f"lost: {set(sites) - found}")
        vault_passphrase = next(p for p in passphrases if self.alpha.opens(self.alpha.path, p))
        listed = self.alpha.run(["list", str(self.alpha.path)], [vault_passphrase])
        for copy in copies:
            self.assertIn(copy.name, listed.stderr)
        return len(copies)

    def next_write_on_each_side(self, passphrase=PASSPHRASE):
        """A write on alpha, then one on beta, each synced before the next."""
        self.alpha.add("after-alpha", "pw-after-alpha", passphrase)
        self.settle()
        self.beta.add("after-beta", "pw-after-beta", passphrase)
        self.settle()

    def assert_both_hold(self, sites, passphrase=PASSPHRASE):
        for side in (self.alpha, self.beta):
            self.assertEqual(side.conflict_copies(), [], side.computer.name)
            listed = side.sites(passphrase)
            for site in sites:
                self.assertIn(site, listed, side.computer.name)

    def start_with(self, entries):
        """A vault with entries on alpha, synced to beta."""
        for site, password in entries:
            self.alpha.add(site, password)
        self.settle()
        self.assertEqual(self.beta.sites(), sorted(site for site, _ in entries))


class SyncTwoComputers(SyncedVaultCase):
    """Both computers write through keyhaven-vault."""

    def test_a_file_written_on_one_computer_arrives_on_the_other(self):
        self.start_with([("mail", "pw-mail")])
        self.assertEqual(self.beta.password("mail"), "pw-mail")

    def test_offline_adds_on_both_sides(self):
        self.start_with([("shop", "pw-shop")])
        PAIR.offline()
        self.alpha.add("mail", "pw-mail")
        time.sleep(1.1)  # beta's file is the later one, as when one person moves between computers
        self.beta.add("bank", "pw-bank")
        PAIR.online()
        self.settle()
        # Both changed while apart: the sync keeps one and makes a conflict copy of the other.
        self.assertEqual(self.assert_nothing_lost_yet(["shop", "mail", "bank"]), 1)
        self.next_write_on_each_side()
        self.assert_both_hold(["shop", "mail", "bank", "after-alpha", "after-beta"])

    def test_same_password_changed_on_both_sides(self):
        self.start_with([("mail", "pw-mail")])
        PAIR.offline()
        self.alpha.edit_password("mail", "pw-alpha")
        time.sleep(1.1)
        self.beta.edit_password("mail", "pw-beta")
        PAIR.online()
        self.settle()
        self.assertEqual(self.assert_nothing_lost_yet(["mail"]), 1)
        self.next_write_on_each_side()
        self.assert_both_hold(["mail", "after-alpha", "after-beta"])
        for side in (self.alpha, self.beta):
            twins = [site for site in side.sites() if site.startswith("mail")]
            self.assertEqual(len(twins), 2, twins)
            # The later change keeps the name; the other is kept beside it, marked by its time.
            self.assertEqual(side.password("mail"), "pw-beta")
            self.assertEqual(side.password(next(site for site in twins if site != "mail")), "pw-alpha")

    def test_removal_against_edit(self):
        self.start_with([("mail", "pw-mail"), ("shop", "pw-shop")])
        PAIR.offline()
        self.alpha.remove("mail")
        time.sleep(1.1)
        self.beta.edit_password("mail", "pw-beta")
        PAIR.online()
        self.settle()
        self.assertEqual(self.assert_nothing_lost_yet(["mail", "shop"]), 1)
        self.next_write_on_each_side()
        self.assert_both_hold(["mail", "shop", "after-alpha", "after-beta"])
        for side in (self.alpha, self.beta):
            self.assertEqual(side.password("mail"), "pw-beta")

    def test_passphrase_change_meets_an_old_passphrase_add(self):
        self.start_with([("shop", "pw-shop")])
        PAIR.offline()
        self.alpha.change_passphrase(PASSPHRASE, NEW_PASSPHRASE)
        time.sleep(1.1)
        self.beta.add("bank", "pw-bank")
        PAIR.online()
        self.settle()
        self.assertEqual(self.assert_nothing_lost_yet(["shop", "bank"], passphrases=(PASSPHRASE, NEW_PASSPHRASE)), 1)
        # beta's later file won: the vault opens with the old passphrase, the new one's vault
        # is the conflict copy. merge takes both passphrases and keeps the new one.
        self.assertTrue(self.alpha.opens(self.alpha.path, PASSPHRASE))
        (copy,) = self.alpha.conflict_copies(VAULT_CONFLICT_COPY)
        merged = self.alpha.must(
            ["merge", "--passphrase-of", str(copy), str(self.alpha.path)], [PASSPHRASE, NEW_PASSPHRASE]
        )
        self.assertIn(f"merged\t{copy}", merged.stdout)
        self.settle()
        self.next_write_on_each_side(NEW_PASSPHRASE)
        self.assert_both_hold(["shop", "bank", "after-alpha", "after-beta"], NEW_PASSPHRASE)
        for side in (self.alpha, self.beta):
            for path in side.folder.iterdir():
                self.assertFalse(side.opens(path, PASSPHRASE), f"{path} still opens with the old passphrase")

    def test_two_writes_a_second_apart_while_online(self):
        self.start_with([("shop", "pw-shop")])
        written = ["shop"]
        for round_number in range(3):
            alpha_site, beta_site = f"alpha-{round_number}", f"beta-{round_number}"
            self.alpha.add(alpha_site, "pw")
            time.sleep(1)
            self.beta.add(beta_site, "pw")
            written += [alpha_site, beta_site]
            self.settle()
            copies = self.assert_nothing_lost_yet(written)
            # Whether the two writes met depends on the sync's timing: shown, not required.
            print(f"round {round_number}: {copies} conflict copies of the vault", file=sys.stderr)
        self.next_write_on_each_side()
        self.assert_both_hold(written + ["after-alpha", "after-beta"])


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class WindowCase(SyncedVaultCase):
    """A case with the keyhaven window open on one computer."""

    def setUp(self):
        super().setUp()
        self.window = None

    def tearDown(self):
        if self.window is not None:
            self.window.stop()
        super().tearDown()

    def open_window(self, side):
        self.window = sync_window.Window(side.computer, DISPLAY, WINDOW_PROGRAM, side.folder)
        failure = self.window.open(PASSPHRASE)
        log = (side.computer.root / "window.log").read_text(errors="replace")[-2000:]
        self.assertIsNone(failure, f"{log}\nthe display's server: {DISPLAY.state()}")


class LockStaysOnItsComputer(WindowCase):
    def test_an_open_window_holds_off_its_own_computer_only(self):
        self.start_with([("shop", "pw-shop")])
        self.open_window(self.alpha)
        # The other computer writes while the window is open; this computer's companion waits its turn.
        self.beta.add("bank", "pw-bank")
        busy = self.alpha.run(["add", str(self.alpha.path), "mail"], [PASSPHRASE, "pw-mail"])
        self.assertEqual(busy.returncode, 1, busy.stderr)
        self.assertIn("in use by another program", busy.stderr)
        self.settle()
        for side in (self.alpha, self.beta):
            self.assertEqual([path.name for path in side.folder.iterdir() if "lock" in path.name], [])
        # A window killed where it stood leaves no lock that stops anyone.
        os.kill(self.window.process.pid, signal.SIGKILL)
        self.window.wait_ended()
        self.alpha.add("mail", "pw-mail")
        self.settle()
        self.beta.add("card", "pw-card")
        self.settle()
        self.assert_both_hold(["shop", "bank", "mail", "card"])


class SyncWithTheWindow(WindowCase):
    """beta's side is the keyhaven window; alpha writes through keyhaven-vault."""

    def type_new_entry(self, site):
        """Types an entry into the empty row under the one entry, unsaved."""
        self.window.focus_main()
        self.window.keys("Down")
        for cell in (site, f"{site}-login"):
            self.window.type_in(self.window.main, cell)
            self.window.keys("Tab")
        self.window.type_in(self.window.main, f"pw-{site}")
        # Round the find field, the toolbar and the language selector back to the table,
        # which ends the edit.
        self.window.keys("F6", "F6", "F6", "F6")

    def wait_for(self, side, holds, timeout_s=sync_window.WINDOW_TIMEOUT_S):
        """Waits until the vault's sites satisfy holds, with no conflict copy beside it."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if side.path.exists() and holds(side.sites()) and not side.conflict_copies():
                return
            time.sleep(0.3)
        self.fail(f"{side.computer.name} holds {side.sites()}, beside {side.conflict_copies()}")

    def wait_for_sites(self, side, sites):
        self.wait_for(side, lambda listed: set(sites) <= set(listed))

    def lock_window(self):
        self.window.focus_main()
        self.window.keys("ctrl+l")
        self.assertEqual(self.window.wait_ended(), 0, "the window did not end on Lock")

    def test_unsaved_typing_meets_an_arrived_edit(self):
        self.start_with([("shop", "pw-shop")])
        self.open_window(self.beta)
        self.type_new_entry("typed")
        self.alpha.add("mail", "pw-mail")
        self.settle()
        self.window.focus_main()
        self.window.keys("ctrl+s")
        # Whatever the window asks, its default answer.
        self.window.answer_questions(["Return"], timeout_s=3)
        self.wait_for_sites(self.beta, ["shop", "mail", "typed"])
        self.lock_window()
        self.settle()
        self.next_write_on_each_side()
        self.assert_both_hold(["shop", "mail", "typed", "after-alpha", "after-beta"])

    def test_one_password_changed_in_the_window_and_on_the_other_computer(self):
        self.start_with([("mail", "pw-mail")])
        self.open_window(self.beta)
        # The table starts on the first entry's Site: two cells on is its password.
        self.window.focus_main()
        self.window.keys("Right", "Right")
        self.window.type_in(self.window.main, "pw-window")
        self.window.keys("F6", "F6", "F6", "F6")
        time.sleep(1.1)
        self.alpha.edit_password("mail", "pw-alpha")
        self.settle()
        self.window.focus_main()
        self.window.keys("ctrl+s")
        # Kept twice: the window may ask, and its default merges.
        self.window.answer_questions(["Return"], timeout_s=3)
        self.wait_for(self.beta, lambda listed: len([site for site in listed if site.startswith("mail")]) == 2)
        self.lock_window()
        self.settle()
        self.next_write_on_each_side()
        self.assert_both_hold(["mail", "after-alpha", "after-beta"])
        for side in (self.alpha, self.beta):
            twins = [site for site in side.sites() if site.startswith("mail")]
            # The later change keeps the name.
            self.assertEqual(side.password("mail"), "pw-alpha")
            self.assertEqual({side.password(site) for site in twins}, {"pw-alpha", "pw-window"})

    def test_offline_adds_meet_in_the_open_window(self):
        self.start_with([("shop", "pw-shop")])
        self.open_window(self.beta)
        PAIR.offline()
        self.alpha.add("mail", "pw-mail")
        time.sleep(1.1)
        self.type_new_entry("bank")
        self.window.keys("ctrl+s")
        self.wait_for_sites(self.beta, ["shop", "bank"])
        PAIR.online()
        self.settle()
        # The window finds the conflict copy the sync left and merges it in by itself.
        self.wait_for_sites(self.beta, ["shop", "mail", "bank"])
        self.settle()
        self.wait_for_sites(self.alpha, ["shop", "mail", "bank"])
        self.lock_window()
        self.next_write_on_each_side()
        self.assert_both_hold(["shop", "mail", "bank", "after-alpha", "after-beta"])


def main():
    global VAULT_TOOL, WINDOW_PROGRAM, PAIR, DISPLAY
    missing = [tool for tool in ("syncthing", "unshare", "nsenter", "ip") if shutil.which(tool) is None]
    if missing or os.geteuid() != 0:
        print(f"SKIP: needs root and {', '.join(missing) or 'nothing else'}")
        return SKIPPED
    if not synced_computers.namespaces_available():
        print("SKIP: this machine gives no new network, host name or mount namespace")
        return SKIPPED
    synced_computers.enter_private_network(sys.argv)
    VAULT_TOOL = os.path.abspath(sys.argv[1])
    WINDOW_PROGRAM = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="keyhaven-sync-") as root:
        PAIR = synced_computers.SyncedPair(Path(root))
        try:
            if shutil.which("Xvfb") and shutil.which("xdotool"):
                DISPLAY = sync_window.PrivateDisplay()
            program = unittest.main(argv=[sys.argv[0], *sys.argv[3:]], exit=False, verbosity=2)
        finally:
            if DISPLAY is not None:
                DISPLAY.stop()
            PAIR.stop()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
