"""Helpers for the desktop tests that drive the real window under the test display.

Everything here talks to the outside of the app only: X11 through xdotool, the
session bus through gdbus, the notification daemon through dunstctl.
"""
import ctypes
import json
import os
import signal
import subprocess
import sys
import time

PRAZO = 60  # seconds: a deadline for slow machines, not a speed check
TITULO = "Kora Dudi"
PULAR = 77  # ctest SKIP_RETURN_CODE


def falhar(msg):
    print("FALHOU:", msg, file=sys.stderr)
    sys.exit(1)


def pular(msg):
    print(msg + ": pulado")
    sys.exit(PULAR)


def esperar(descricao, condicao, prazo=PRAZO, passo=0.2):
    limite = time.monotonic() + prazo
    while time.monotonic() < limite:
        valor = condicao()
        if valor:
            return valor
        time.sleep(passo)
    falhar(f"esperei {prazo}s por: {descricao}")


def rodar(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def nome_tem_dono(nome):
    """Whether a well-known name has an owner on the session bus."""
    r = rodar("gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
              "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", nome)
    return r.returncode == 0 and "true" in r.stdout


def exigir_sessao_de_teste():
    """Exits 77 unless there is a display, a session bus and a notification daemon."""
    if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        pular("sem tela ou barramento de sessão")
    if not nome_tem_dono("org.freedesktop.Notifications"):
        pular("sem serviço de notificações")


def janelas(visiveis=True):
    args = ["xdotool", "search"] + (["--onlyvisible"] if visiveis else []) + ["--name", f"^{TITULO}$"]
    return [int(x) for x in rodar(*args).stdout.split()]


def historico():
    """The notification daemon's history as dunstctl prints it (JSON text)."""
    return rodar("dunstctl", "history").stdout


def notificacoes():
    """Shown notifications as dicts {summary, body, appname}, newest first.

    The history holds closed notifications only and a shown one stays open for
    its timeout (10 s by default): close them all first.
    """
    rodar("dunstctl", "close-all")
    try:
        dados = json.loads(historico() or "{}").get("data", [])
    except json.JSONDecodeError:
        return []
    lista = dados[0] if dados and isinstance(dados[0], list) else []
    campo = lambda n, k: (n.get(k) or {}).get("data", "")  # noqa: E731
    return [{"summary": campo(n, "summary"), "body": campo(n, "body"), "appname": campo(n, "appname")}
            for n in lista if isinstance(n, dict)]


def sessao_propria(nome):
    """An XDG_SESSION_ID of the test's own: the single instance is per graphical
    session, so an app started with it never hands over to another kora-dudi on
    this display (a developer's, or another test's)."""
    return f"kora-teste-{nome}-{os.getpid()}"


def morrer_junto():
    """preexec_fn: the child gets SIGTERM when the test process dies, even by SIGKILL
    (a ctest timeout), so no app or emulator outlives a run."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def sair_com_sigterm():
    """A SIGTERM to the test unwinds it like a failure, so its clean-up runs."""
    signal.signal(signal.SIGTERM, lambda *_: falhar("interrompido (SIGTERM)"))
