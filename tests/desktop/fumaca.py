#!/usr/bin/env python3
"""Desktop smoke test of the real window under the test display.

Runs kora-dudi-pagina-teste (the app serving a small fixture page) and checks,
from the outside: the window and its title, that the page painted and its
script reached the host, that an inline script is blocked, single instance,
external links going to the default browser, page downloads saved
to the Downloads folder without replacing anything, close-to-hide, the tray item's
Activate and its "Sair"; the window class the desktop entry names; one instance
per graphical session; the page's web process inside WebKit's sandbox. Needs DISPLAY, a session bus and a notification
daemon (tests/inner.sh provides them); exits 77 (skipped) without them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ next to the sources
from desktop_comum import (  # noqa: E402
    PRAZO, TITULO, esperar, exigir_sessao_de_teste, falhar, historico, janelas, rodar, sessao_propria)

ID_APP = "br.com.koradudi.desktop"  # also the StartupWMClass of the desktop entry
SEM_ISOLAMENTO = "isolamento do conteúdo web indisponível"


def cor(x, y):
    shot = rodar("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-").stdout
    m = re.search(r"#([0-9A-Fa-f]{6})", shot)
    return m.group(1).lower() if m else ""


def geometria(wid):
    saida = rodar("xdotool", "getwindowgeometry", "--shell", str(wid)).stdout
    g = dict(linha.split("=", 1) for linha in saida.split() if "=" in linha)
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def gdbus(dest, caminho, metodo, *args):
    r = rodar("gdbus", "call", "--session", "--dest", dest, "--object-path", caminho, "--method", metodo, "--", *args)
    if r.returncode != 0:
        falhar(f"gdbus {metodo}: {r.stderr.strip()}")
    return r.stdout


def descendentes(pid):
    """Every process below pid (through /proc), the sandbox's helpers included."""
    filhos = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open(f"/proc/{d}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            filhos.setdefault(ppid, []).append(int(d))
    saida, fila = [], [pid]
    while fila:
        for f in filhos.get(fila.pop(), []):
            saida.append(f)
            fila.append(f)
    return saida


def processos_web(pid):
    def cmd(p):
        try:
            with open(f"/proc/{p}/cmdline", "rb") as f:
                return f.read()
        except OSError:
            return b""
    return [p for p in descendentes(pid) if b"WebKitWebProcess" in cmd(p).split(b"\0")[0]]


def mesmo_namespace(a, b, tipo):
    try:
        return os.readlink(f"/proc/{a}/ns/{tipo}") == os.readlink(f"/proc/{b}/ns/{tipo}")
    except OSError:
        return None


def main():
    bin_dir = sys.argv[1]
    exigir_sessao_de_teste()
    app = os.path.join(bin_dir, "kora-dudi-pagina-teste")
    fechar = os.path.join(bin_dir, "kora-teste-fechar")

    tmp = tempfile.mkdtemp(prefix="kora-desktop-")
    try:
        config, dados = os.path.join(tmp, "config"), os.path.join(tmp, "dados")
        os.makedirs(os.path.join(dados, "applications"))
        os.makedirs(config)
        baixados = os.path.join(tmp, "Baixados")
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_DOWNLOAD_DIR="{baixados}"\n')
        # Already there: a download of the same name must not replace it.
        os.makedirs(baixados)
        with open(os.path.join(baixados, "planilha.csv"), "w") as f:
            f.write("antigo")
        # The fake default browser: GIO hands it every URL the app opens.
        anotados = os.path.join(tmp, "navegador.txt")
        navegador = os.path.join(tmp, "navegador.sh")
        with open(navegador, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{anotados}"\n')
        os.chmod(navegador, 0o755)
        with open(os.path.join(dados, "applications", "navegador-falso.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Navegador falso\n"
                    f"Exec={navegador} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=navegador-falso.desktop\n"
                    "x-scheme-handler/https=navegador-falso.desktop\n")
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=dados, XDG_SESSION_ID=sessao_propria("a"),
                   KORA_API_ORIGIN="http://127.0.0.1:9", KORA_SITE_ORIGIN="http://127.0.0.1:9")
        erros = os.path.join(tmp, "app.err")

        def lidos():
            return open(anotados).read() if os.path.exists(anotados) else ""

        # A state left by an earlier run: the window comes back with it.
        pasta_estado = os.path.join(config, "br.com.koradudi.desktop")
        os.makedirs(pasta_estado)
        estado = os.path.join(pasta_estado, ".window-state.json")
        with open(estado, "w") as f:
            f.write('{"largura": 1100, "altura": 700, "x": 40, "y": 30, "maximizada": false,'
                    ' "decorada": true, "tela_cheia": false}')

        rodar("dunstctl", "history-clear")
        if janelas(False):
            falhar("já existe uma janela com o título antes do teste")
        proc = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=open(erros, "w"))
        outra = None
        try:
            # The window and its title.
            wid = esperar("a janela com o título", lambda: (janelas() or [None])[0])
            # The packed script ran and the command bridge answered (config_app → notificar).
            esperar("a notificação da página", lambda: "pagina-rodou" in historico())
            h = historico()
            if "versão 0.8.53" not in h:
                falhar("a notificação não trouxe a versão do config_app: " + h)
            # The body is plain text: markup from the page is escaped, not rendered.
            if "&lt;b&gt;negrito?&lt;/b&gt;" not in h:
                falhar("a marcação do corpo da notificação não foi escapada: " + h)
            # The page's two downloads land in the Downloads folder under free names,
            # the file already there untouched, and a notification says where.
            def baixadas():
                nomes = sorted(os.listdir(baixados))
                if nomes != ["planilha (2).csv", "planilha (3).csv", "planilha.csv"]:
                    return None
                return [open(os.path.join(baixados, n)).read() for n in nomes]
            conteudos = esperar("os dois downloads da página", baixadas)
            if sorted(conteudos[:2]) != ['"a";"b"\n', '"c";"d"\n'] or conteudos[2] != "antigo":
                falhar(f"conteúdo dos downloads: {conteudos}")
            esperar("a notificação do download", lambda: f"está na pasta {baixados}." in historico())
            # Restored size and position from the state file.
            x, y, w, a = geometria(wid)
            if (x, y, w, a) != (40, 30, 1100, 700):
                falhar(f"estado da janela não restaurado: {(x, y, w, a)}")
            # The page painted: the two halves of the fixture have their colours.
            esq, dir_ = (x + w // 4, y + a // 2), (x + 3 * w // 4, y + a // 2)
            esperar("a página pintada", lambda: cor(*esq) == "c95a3b" and cor(*dir_) == "1298db")
            # The inline script is blocked by the policy.
            if "inline-rodou" in historico():
                falhar("o script inline rodou apesar da política de segurança")

            # The class docks match against the desktop entry's StartupWMClass.
            for opcao in ("--class", "--classname"):
                if wid not in [int(x) for x in rodar("xdotool", "search", opcao, f"^{ID_APP}$").stdout.split()]:
                    falhar(f"a janela não tem {opcao} {ID_APP}")

            # The page's web process runs in WebKit's sandbox (its own namespaces),
            # unless this machine cannot run it, which the app says in one line.
            with open(erros) as f:
                sem_isolamento = SEM_ISOLAMENTO in f.read()
            web = processos_web(proc.pid)
            if not web:
                falhar("nenhum WebKitWebProcess abaixo do app")
            if sem_isolamento:
                print("desktop: esta máquina não roda o isolamento do WebKit (bubblewrap); verificação pulada")
            else:
                for p in web:
                    for tipo in ("pid", "mnt"):
                        if mesmo_namespace(p, proc.pid, tipo) is not False:
                            falhar(f"o processo web {p} não está isolado (namespace {tipo} do app)")

            # A second start hands over and leaves; still one window.
            r = rodar(app, env=env, timeout=PRAZO)
            if r.returncode != 0:
                falhar(f"a segunda partida saiu com {r.returncode}: {r.stderr}")
            time.sleep(1)
            if janelas() != [wid]:
                falhar(f"esperava uma janela, há {janelas()}")

            # Another graphical session (a second login or display) gets a window of
            # its own instead of handing over to this one.
            outra = subprocess.Popen([app], env=dict(env, XDG_SESSION_ID=sessao_propria("b")),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            esperar("a janela da outra sessão", lambda: len(janelas()) == 2 and wid in janelas())
            if outra.poll() is not None:
                falhar(f"a partida da outra sessão saiu com {outra.returncode}")
            outra.terminate()
            if outra.wait(timeout=PRAZO) != 0:
                falhar(f"a outra sessão terminou com {outra.returncode}")
            esperar("a janela da outra sessão fechar", lambda: janelas() == [wid])

            # target=_blank → default browser; the UI stays.
            rodar("xdotool", "mousemove", str(esq[0]), str(esq[1]), "click", "1")
            esperar("o navegador receber o link _blank",
                    lambda: "https://exemplo.koradudi.test/nova?x=1" in lidos())
            # A plain link to another host: cancelled by the filter, opened outside.
            rodar("xdotool", "mousemove", str(dir_[0]), str(dir_[1]), "click", "1")
            esperar("o navegador receber o link comum", lambda: "https://outro.koradudi.test/mesma" in lidos())
            time.sleep(1)
            if cor(*esq) != "c95a3b" or janelas() != [wid]:
                falhar("a interface não ficou na janela depois dos links")

            # Closing hides the window; the process lives on.
            rodar(fechar, str(wid))
            esperar("a janela se esconder", lambda: not janelas())
            if proc.poll() is not None:
                falhar("o processo terminou ao fechar a janela")

            # The tray item's Activate (left click) brings it back.
            item = f"org.kde.StatusNotifierItem-{proc.pid}-1"
            dica = gdbus(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                         "org.kde.StatusNotifierItem", "ToolTip")
            if TITULO not in dica:
                falhar("dica da bandeja: " + dica)
            if "false" not in gdbus(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                                    "org.kde.StatusNotifierItem", "ItemIsMenu"):
                falhar("ItemIsMenu deveria ser false")
            gdbus(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "0", "0")
            esperar("a janela voltar pela bandeja", lambda: janelas() == [wid])

            # Hidden again, a second start shows the existing window.
            rodar(fechar, str(wid))
            esperar("a janela se esconder de novo", lambda: not janelas())
            if rodar(app, env=env, timeout=PRAZO).returncode != 0:
                falhar("a segunda partida falhou com a janela escondida")
            esperar("a janela voltar pela segunda partida", lambda: janelas() == [wid])

            # The tray menu: "Abrir a Kora" and "Sair", in that order; "Sair" ends with 0.
            layout = gdbus(item, "/MenuBar", "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
            itens = re.findall(r"\((\d+), \{[^}]*'label': <'([^']*)'>", layout)
            if [t for _, t in itens] != ["Abrir a Kora", "Sair"]:
                falhar("menu da bandeja: " + layout)
            sair = dict((t, i) for i, t in itens)["Sair"]
            gdbus(item, "/MenuBar", "com.canonical.dbusmenu.Event", sair, "clicked", "<''>", "0")
            codigo = proc.wait(timeout=PRAZO)
            if codigo != 0:
                falhar(f"Sair terminou com {codigo}")
            with open(estado) as f:
                gravado = f.read()
            if '"largura": 1100' not in gravado or '"x": 40' not in gravado:
                falhar("o estado da janela não foi gravado ao sair: " + gravado)
        finally:
            for p in (proc, outra):
                if p is not None and p.poll() is None:
                    p.kill()
                    p.wait()
        print("desktop: tudo certo")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
