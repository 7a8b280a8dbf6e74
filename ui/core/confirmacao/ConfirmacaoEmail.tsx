import { useEffect, useRef, useState } from 'preact/hooks';
import { Dialogo } from '../../kit/Dialogo';
import { membros } from '../../kit/json';
import { api, definirStepUp, ErroApi, textoDoErro } from '../api';
import {
  limparCodigo,
  resumoDoContexto,
  TEXTO_CANCELADA,
  TEXTO_SUBSTITUIDA,
  textoDoProposito,
} from './stepup';

interface Pendente {
  subscriptionId: string;
  purpose: string;
  concluir: (token: string) => void;
  falhar: (erro: Error) => void;
  desafio?: { challengeId: string; emailMascarado: string };
}

interface Visivel {
  purpose: string;
  email: string | null;
  desafio: boolean;
}

function falhaLocal(texto: string): ErroApi {
  return new ErroApi(texto, 0, 'APP');
}

/**
 * The e-mailed code dialog. While mounted it is the service client's step-up
 * handler: a guarded request waits here until the user confirms (token) or
 * cancels (failure). At most one confirmation is pending at a time.
 */
export function ConfirmacaoEmail() {
  const pendente = useRef<Pendente | null>(null);
  const conferindo = useRef(false);
  const [visivel, setVisivel] = useState<Visivel | null>(null);
  const [codigo, setCodigoVisivel] = useState('');
  // Read by Enter and "Confirmar" without waiting for a render.
  const codigoAtual = useRef('');
  const setCodigo = (c: string) => {
    codigoAtual.current = c;
    setCodigoVisivel(c);
  };
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);

  const encerrar = (p: Pendente) => {
    if (pendente.current !== p) return;
    pendente.current = null;
    conferindo.current = false;
    setOcupado(false);
    setVisivel(null);
  };

  useEffect(() => {
    const remover = definirStepUp((subscriptionId, purpose, contexto) => {
      const antigo = pendente.current;
      if (antigo) {
        pendente.current = null;
        antigo.falhar(falhaLocal(TEXTO_SUBSTITUIDA));
      }
      return new Promise<string>((concluir, falhar) => {
        const p: Pendente = { subscriptionId, purpose, concluir, falhar };
        pendente.current = p;
        conferindo.current = false;
        setCodigo('');
        setErro(null);
        setOcupado(false);
        setVisivel({ purpose, email: null, desafio: false });
        void (async () => {
          try {
            const corpo: Record<string, unknown> = { subscriptionId, purpose };
            if (contexto !== undefined) corpo.contextHash = await resumoDoContexto(contexto);
            const d = membros(await api('POST', '/auth/step-up/solicitar', corpo));
            if (pendente.current !== p) return;
            if (d.dispensado === true) {
              encerrar(p);
              p.concluir('');
              return;
            }
            if (typeof d.challengeId !== 'string') throw falhaLocal('A Kora não mandou o código.');
            const email = typeof d.emailMascarado === 'string' ? d.emailMascarado : '';
            p.desafio = { challengeId: d.challengeId, emailMascarado: email };
            setVisivel({ purpose, email, desafio: true });
          } catch (e) {
            if (pendente.current === p) setErro(textoDoErro(e));
          }
        })();
      });
    });
    return () => {
      remover();
      // Unmounted (sign-out, expiry): the waiting request must not hang.
      const p = pendente.current;
      pendente.current = null;
      p?.falhar(falhaLocal(TEXTO_CANCELADA));
    };
  }, []);

  const cancelar = () => {
    const p = pendente.current;
    if (!p) return;
    encerrar(p);
    p.falhar(falhaLocal(TEXTO_CANCELADA));
  };

  const confirmar = async () => {
    const p = pendente.current;
    const digitos = codigoAtual.current;
    if (!p?.desafio || conferindo.current || digitos.length !== 6) return;
    conferindo.current = true;
    setOcupado(true);
    setErro(null);
    try {
      const d = membros(
        await api('POST', '/auth/step-up/confirmar', {
          challengeId: p.desafio.challengeId,
          codigo: digitos,
        }),
      );
      if (pendente.current !== p) return;
      const token = typeof d.token === 'string' ? d.token : '';
      encerrar(p);
      p.concluir(token);
    } catch (e) {
      if (pendente.current !== p) return;
      conferindo.current = false;
      setOcupado(false);
      setErro(textoDoErro(e));
    }
  };

  if (!visivel) return null;
  const pronto = codigo.length === 6 && visivel.desafio && !ocupado;
  return (
    <Dialogo
      titulo="Confirme pelo e-mail"
      aoFechar={cancelar}
      classe="dialogo-confirmacao"
      rodape={
        <>
          <button type="button" class="botao" onClick={cancelar} data-guia="stepup-cancelar">
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={!pronto}
            onClick={() => void confirmar()}
            data-guia="stepup-confirmar"
          >
            {ocupado ? 'Conferindo…' : 'Confirmar'}
          </button>
        </>
      }
    >
      <p>
        Pra {textoDoProposito(visivel.purpose)}, digite o código de 6 números que a Kora mandou
        {visivel.email !== null ? ` pra ${visivel.email}.` : ' pro seu e-mail.'}
      </p>
      {erro ? (
        <p class="linha-status linha-status-erro" role="alert">
          {erro}
        </p>
      ) : null}
      <input
        class="campo campo-codigo"
        data-autofoco
        data-guia="stepup-codigo"
        inputMode="numeric"
        autoComplete="one-time-code"
        placeholder="000000"
        aria-label="Código de 6 números"
        value={codigo}
        onInput={(e) => {
          const campo = e.currentTarget;
          const limpo = limparCodigo(campo.value);
          campo.value = limpo;
          setCodigo(limpo);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            void confirmar();
          }
        }}
      />
      <p class="dialogo-nota">O código vale por alguns minutos e só serve pra esta ação.</p>
    </Dialogo>
  );
}
