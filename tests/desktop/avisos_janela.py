#!/usr/bin/env python3
"""A bot falling offline reaches the desktop from the real window, hidden in the tray.

Runs the real kora-dudi (GTK + WebKitGTK, packed UI) against kora-emulator,
signed in through a session stored in the test keyring the way the host stores
it after sign-in. The notices watcher sets its baseline, the window is closed
(hidden: the page has no focus but keeps running), a bot is flipped offline
through the emulator's control port, and the next watcher cycle must show
"Bot fora do ar" through the notification daemon.

Needs DISPLAY, a session bus, a notification daemon and the private unlocked
keyring of tests/inner.sh (it writes the vault entry of the app); exits 77
(skipped) without them.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.dont_write_bytecode = True  # no __pycache__ next to the sources
from desktop_comum import (  # noqa: E402
    PRAZO, esperar, exigir_sessao_de_teste, falhar, janelas, morrer_junto, nome_tem_dono,
    notificacoes, pular, rodar, sair_com_sigterm, sessao_propria)

ID_APP = "br.com.koradudi.desktop"
BOT_ID, BOT_NOME = "sub-vendas", "Loja Digital"
# The watcher reads every 60 s: one full period plus room for a slow machine.
PRAZO_CICLO = 150
# Plain urllib would send loopback requests through a proxy from the environment.
HTTP = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class Emulador:
    def __init__(self, bin_dir, pasta):
        self.saida = os.path.join(pasta, "emulador.out")
        self.erros = os.path.join(pasta, "emulador.err")
        with open(self.saida, "w") as out, open(self.erros, "w") as err:
            self.proc = subprocess.Popen(
                [os.path.join(bin_dir, "kora-emulator"), "--memoria", "--porta", "0", "--porta-controle", "0",
                 "--semente", "demo"], stdout=out, stderr=err, stdin=subprocess.DEVNULL, preexec_fn=morrer_junto)
        linha = esperar("a primeira linha do emulador", self._primeira_linha)
        portas = json.loads(linha)
        self.origem = f"http://127.0.0.1:{portas['porta']}"
        self.base_controle = f"http://127.0.0.1:{portas['porta_controle']}"

    def _primeira_linha(self):
        if self.proc.poll() is not None:
            falhar(f"o emulador saiu com {self.proc.returncode}")
        with open(self.saida) as f:
            texto = f.read()
        return texto.split("\n", 1)[0] if "\n" in texto else None

    def controle(self, metodo, caminho, corpo=None):
        dados = None if corpo is None else json.dumps(corpo).encode()
        pedido = urllib.request.Request(self.base_controle + caminho, data=dados, method=metodo,
                                        headers={} if corpo is None else {"Content-Type": "application/json"})
        try:
            with HTTP.open(pedido, timeout=30) as r:
                return json.loads(r.read() or b"{}")
        except urllib.error.HTTPError as e:
            falhar(f"controle {metodo} {caminho}: {e.code} {e.read()[:300]!r}")

    def requisicoes(self, metodo, prefixo):
        return [r for r in self.controle("GET", "/controle/requisicoes")
                if r.get("metodo") == metodo and r.get("caminho", "").startswith(prefixo)]

    def parar(self):
        encerrar(self.proc)


def encerrar(proc):
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def guardar_sessao(token):
    # The host stores the bare token under service = app id, account = "sessao";
    # through stdin so it never shows in a process list.
    r = rodar("secret-tool", "store", "--label=Kora Dudi", "service", ID_APP, "account", "sessao", input=token)
    if r.returncode != 0:
        falhar("secret-tool store: " + r.stderr.strip())


def apagar_sessao():
    rodar("secret-tool", "clear", "service", ID_APP, "account", "sessao")


def final_do_arquivo(caminho, n=2000):
    try:
        with open(caminho, errors="replace") as f:
            return f.read()[-n:]
    except OSError:
        return ""


def main():
    bin_dir = sys.argv[1]
    sair_com_sigterm()
    exigir_sessao_de_teste()
    # The test writes the app's vault entry: only in the private keyring tests/inner.sh
    # unlocks, never in a developer's own session.
    if not os.environ.get("KORA_TESTE_TMP"):
        pular("fora do ambiente de testes (tests/inner.sh) o cofre seria o da sua sessão")
    if not nome_tem_dono("org.freedesktop.secrets"):
        pular("sem cofre de senhas na sessão")
    for b in ("kora-dudi", "kora-emulator", "kora-teste-fechar"):
        if not os.path.exists(os.path.join(bin_dir, b)):
            falhar(f"{b} não encontrado em {bin_dir}")
    if janelas(False):
        falhar("já existe uma janela com o título antes do teste")

    tmp = tempfile.mkdtemp(prefix="kora-avisos-janela-", dir=os.environ["KORA_TESTE_TMP"])
    emu = app = None
    saida_app, erros_app = os.path.join(tmp, "app.out"), os.path.join(tmp, "app.err")
    try:
        emu = Emulador(bin_dir, tmp)
        token = emu.controle("POST", "/controle/token", {"conta": "conta-1"}).get("token")
        if not isinstance(token, str) or not token:
            falhar("o emulador não deu uma sessão")
        guardar_sessao(token)
        emu.controle("DELETE", "/controle/requisicoes")
        rodar("dunstctl", "history-clear")

        pastas = {v: os.path.join(tmp, v.lower()) for v in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME")}
        for p in pastas.values():
            os.makedirs(p)
        env = dict(os.environ, KORA_API_ORIGIN=emu.origem, KORA_SITE_ORIGIN=emu.origem,
                   XDG_SESSION_ID=sessao_propria("avisos"), **pastas)
        with open(saida_app, "w") as out, open(erros_app, "w") as err:
            app = subprocess.Popen([os.path.join(bin_dir, "kora-dudi")], env=env, stdout=out, stderr=err,
                                   stdin=subprocess.DEVNULL, preexec_fn=morrer_junto)

        def vivo():
            if app.poll() is not None:
                falhar(f"o app saiu com {app.returncode}")
            return True

        wid = esperar("a janela do app", lambda: vivo() and (janelas() or [None])[0])

        # The watcher's first cycle, signed in with the stored session: the list,
        # then (snapshot stored) the AI notices. Only then is there a baseline.
        def lido(prefixo):
            vivo()
            return [r for r in emu.requisicoes("GET", prefixo) if r.get("status") == 200]

        lista = esperar("o vigia ler as assinaturas", lambda: lido("/dashboard/assinaturas"), prazo=90, passo=0.5)
        if lista[0].get("cabecalhos", {}).get("Authorization") != "Bearer <token:conta-1>":
            falhar("a leitura não levou a sessão guardada no cofre: " + json.dumps(lista[0].get("cabecalhos")))
        esperar("o vigia ler os avisos da IA", lambda: lido("/dashboard/ia/avisos"), prazo=90, passo=0.5)
        # The seeded AI notice is alerted from the first cycle (before it is marked read);
        # it reaches the desktop only if the window had no focus then, which a bare
        # display does not settle: reported, not required.
        limite = time.monotonic() + 15
        while time.monotonic() < limite and not emu.requisicoes("POST", "/dashboard/ia/avisos/lidos"):
            time.sleep(0.5)
        time.sleep(1)
        if any(n["summary"] == f"Estoque baixo · {BOT_NOME}" for n in notificacoes()):
            print("aviso da IA do primeiro ciclo também chegou ao desktop")
        else:
            print("aviso da IA do primeiro ciclo ficou só no sino (janela com o foco)")
        if any(n["summary"] == "Bot fora do ar" for n in notificacoes()):
            falhar("o primeiro ciclo não deveria alertar bot fora do ar")

        # Closing hides the window to the tray; the page keeps running without the focus.
        r = rodar(os.path.join(bin_dir, "kora-teste-fechar"), str(wid))
        if r.returncode != 0:
            falhar("kora-teste-fechar: " + r.stderr.strip())
        esperar("a janela se esconder", lambda: vivo() and not janelas())
        # Only the watcher reads the AI notices, last thing in each cycle: one read, one cycle.
        ciclos_antes = len(lido("/dashboard/ia/avisos"))

        emu.controle("POST", "/controle/assinatura", {"id": BOT_ID, "mudanca": {"guild": {"bot_status": "offline"}}})
        esperado = f"{BOT_NOME} parou de responder no Discord."
        virada = time.monotonic()
        limite = virada + PRAZO_CICLO
        alerta = None
        while time.monotonic() < limite and alerta is None:
            vivo()
            alerta = next((n for n in notificacoes() if n["summary"] == "Bot fora do ar"), None)
            if alerta is None:
                time.sleep(1)
        if alerta is None:
            ciclos = len(lido("/dashboard/ia/avisos")) - ciclos_antes
            if ciclos == 0:
                falhar(f"nenhum ciclo do vigia em {PRAZO_CICLO}s com a janela escondida: "
                       "os timers da página pararam?")
            falhar(f"o vigia rodou {ciclos} ciclo(s) com a janela escondida, mas nenhuma notificação "
                   f"'Bot fora do ar' chegou: {notificacoes()}")
        print(f"alerta no desktop {time.monotonic() - virada:.0f}s depois da mudança")
        # The cycle that raised it goes on to its last read: the page kept running after notifying.
        esperar("o ciclo do alerta terminar", lambda: len(lido("/dashboard/ia/avisos")) > ciclos_antes, passo=0.5)
        if alerta["body"] != esperado:
            falhar(f"corpo da notificação: {alerta['body']!r}, esperava {esperado!r}")
        if alerta["appname"] != "Kora Dudi":
            falhar(f"a notificação veio como {alerta['appname']!r}")
        if sum(n["summary"] == "Bot fora do ar" for n in notificacoes()) != 1:
            falhar(f"esperava um único alerta de bot fora do ar: {notificacoes()}")
        # Showing the alert does not bring the window back.
        if janelas():
            falhar("a janela reapareceu com o alerta")

        # Quit cleanly: SIGTERM saves the window state and ends with 0.
        app.send_signal(signal.SIGTERM)
        try:
            codigo = app.wait(timeout=PRAZO)
        except subprocess.TimeoutExpired:
            falhar("o app não terminou com SIGTERM")
        if codigo != 0:
            falhar(f"o app terminou com {codigo}")
        print("avisos na janela real: tudo certo")
    except SystemExit as e:
        if e.code not in (0, None):
            for nome, caminho in (("app (stderr)", erros_app), ("emulador (stderr)", emu and emu.erros)):
                if caminho:
                    print(f"--- {nome}:\n{final_do_arquivo(caminho)}", file=sys.stderr)
        raise
    finally:
        if app is not None:
            encerrar(app)
        if emu is not None:
            emu.parar()
        apagar_sessao()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
