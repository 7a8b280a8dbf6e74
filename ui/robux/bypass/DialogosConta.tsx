import { useId, useState } from 'preact/hooks';
import { Dialogo } from '../../kit';
import { CaixaSegredo } from '../metodos/DialogoBanco';
import { MIN_COOKIE } from './grupos';

/**
 * "Conectar conta Roblox": the stock account's login cookie. It lives only in
 * this dialog and leaves it once, trimmed, for the bot.
 */
export function DialogoConectar(props: {
  aoConectar: (cookie: string) => void;
  aoFechar: () => void;
}) {
  const [cookie, setCookie] = useState('');
  const id = useId();
  const limpo = cookie.trim();
  return (
    <Dialogo
      titulo="Conectar conta Roblox"
      aoFechar={props.aoFechar}
      classe="dialogo-cookie"
      rodape={
        <>
          <button type="button" class="botao" onClick={props.aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={limpo.length < MIN_COOKIE}
            onClick={() => {
              setCookie('');
              props.aoConectar(limpo);
            }}
          >
            Conectar
          </button>
        </>
      }
    >
      <p>
        Cole o cookie <strong>.ROBLOSECURITY</strong> da conta de estoque. Ele vai cifrado direto
        pro bot, ninguém da Kora vê, e a Kora pede o código do seu e-mail antes.
      </p>
      <p class="robux-nota">Use uma conta só pra estoque, nunca a sua pessoal.</p>
      <p class="robux-nota">
        Sair da conta no navegador derruba o cookie — aí é só conectar de novo.
      </p>
      <label class="robux-campo-dialogo" for={id}>
        Cookie .ROBLOSECURITY
      </label>
      <CaixaSegredo
        id={id}
        mascarado
        classe="robux-cookie"
        autofoco
        placeholder="_|WARNING:-DO-NOT-SHARE-THIS.--Sharing-this-will-allow-someone-to-log-in-as-you…"
        valor={cookie}
        aoMudar={setCookie}
      />
    </Dialogo>
  );
}

/** "Desconectar a conta?": the bot stops delivering by itself and the cookie is erased. */
export function DialogoDesconectar(props: { aoDesconectar: () => void; aoFechar: () => void }) {
  return (
    <Dialogo
      titulo="Desconectar a conta?"
      aoFechar={props.aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={props.aoFechar}>
            Cancelar
          </button>
          <button type="button" class="botao botao-perigo" onClick={props.aoDesconectar}>
            Desconectar
          </button>
        </>
      }
    >
      <p>
        O bot para de entregar sozinho e o cookie é apagado. Os pedidos passam a esperar seu
        "Entreguei".
      </p>
    </Dialogo>
  );
}
