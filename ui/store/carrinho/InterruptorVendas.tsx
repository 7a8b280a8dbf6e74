import { useRef, useState } from 'preact/hooks';
import { useConsulta } from '../../core';
import { consultaRuntime } from '../../account';
import { consultaPagamento, ninguemConseguePagar } from '../../robux';
import { Dialogo } from '../../kit';
import { InterruptorLoja } from '../config/InterruptorLoja';

interface Props {
  assinatura: string;
  abrirPagina: (id: string) => void;
}

/**
 * "Vendas ligadas": turning sales on while nobody can pay asks first. The payment
 * reads happen only here; an unknown or refused one never holds the write.
 */
export function InterruptorVendas({ assinatura, abrirPagina }: Props) {
  const pagamento = useConsulta(consultaPagamento, [assinatura]);
  const runtime = useConsulta(consultaRuntime, [assinatura]);
  const [perguntando, setPerguntando] = useState(false);
  const resposta = useRef<((ligar: boolean) => void) | null>(null);

  const antesDeLigar = (): Promise<boolean> | boolean => {
    if (ninguemConseguePagar(pagamento.dados, runtime.dados) !== true) return true;
    setPerguntando(true);
    return new Promise<boolean>((resolver) => {
      resposta.current = resolver;
    });
  };
  const responder = (ligar: boolean) => {
    resposta.current?.(ligar);
    resposta.current = null;
    setPerguntando(false);
  };

  return (
    <>
      <InterruptorLoja
        assinatura={assinatura}
        campo="sistema_vendas_ativo"
        antesDeLigar={antesDeLigar}
      />
      {perguntando ? (
        <Dialogo
          titulo="Ninguém vai conseguir pagar"
          aoFechar={() => responder(false)}
          classe="dialogo-confirmar"
          rodape={
            <>
              <button
                type="button"
                class="botao"
                onClick={() => {
                  responder(false);
                  abrirPagina('pagamento');
                }}
              >
                Configurar pagamento
              </button>
              <button
                type="button"
                class="botao botao-primario"
                data-guia="ligar-assim-mesmo"
                onClick={() => responder(true)}
              >
                Ligar as vendas assim mesmo
              </button>
            </>
          }
        >
          <p>
            Este bot ainda não tem banco ligado nem PIX manual. O cliente abre o carrinho, mas trava
            na hora de pagar.
          </p>
        </Dialogo>
      ) : null}
    </>
  );
}
