"""A throwaway PostgreSQL cluster from Debian's package, in a temporary folder, run as the
postgres user (CI runs as root, and PostgreSQL refuses to run as root)."""
import glob
import os
import shutil
import socket
import subprocess


class Cluster:
    def __init__(self, bindir, folder, port):
        self.bindir, self.folder, self.port = bindir, folder, port
        self.address = "postgresql://postgres@/postgres?host=%s&port=%d" % (folder, port)

    def ctl(self, *args):
        cmd = [os.path.join(self.bindir, "pg_ctl"), "-D", os.path.join(self.folder, "data"), "-w", "-l",
               os.path.join(self.folder, "log"), *args]
        return as_postgres(cmd)

    def restart(self):
        assert self.ctl("restart", "-m", "fast", "-o", self.options()).returncode == 0, "PostgreSQL did not restart"

    def options(self):
        return "-k %s -p %d -c listen_addresses='' -c fsync=on" % (self.folder, self.port)

    def stop(self):
        self.ctl("stop", "-m", "immediate")


def as_postgres(cmd):
    if os.geteuid() == 0:
        cmd = ["runuser", "-u", "postgres", "--"] + cmd
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start(work):
    """(Cluster, "") or (None, why not)."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    if not found:
        return None, "no initdb (Debian's postgresql package is not installed)"
    bindir = os.path.dirname(found[-1])
    folder = os.path.join(work, "pg")
    os.makedirs(folder)
    if os.geteuid() == 0:
        shutil.chown(folder, "postgres", "postgres")
        os.chmod(work, 0o755)
    init = as_postgres([os.path.join(bindir, "initdb"), "-D", os.path.join(folder, "data"), "-A", "trust",
                        "-U", "postgres", "--no-sync"])
    if init.returncode:
        return None, "initdb failed: " + init.stderr.strip()[-200:]
    cluster = Cluster(bindir, folder, free_port())
    started = cluster.ctl("start", "-o", cluster.options())
    if started.returncode:
        return None, "pg_ctl start failed: " + started.stderr.strip()[-200:]
    return cluster, ""
