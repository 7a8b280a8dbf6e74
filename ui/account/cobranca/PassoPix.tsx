import { Check, Copy, TriangleAlert } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import { dinheiro, Icone, useTemporizador } from '../../kit';
import { textoContagem, urlQr, type Pedido, type StatusPedido } from './pedido';
import { useRestante } from './vigia';

/** How long "Copiado" stays. */
export const DURACAO_COPIADO_MS = 2500;

export const TEXTO_NAO_COPIOU = 'Não deu pra copiar. Selecione o código e copie com Ctrl+C.';

/** What the step shows once paid. */
export interface TextosPago {
  titulo: string;
  texto: string;
  botao?: { rotulo: string; acao: () => void };
}

export interface PropsPassoPix {
  pedido: Pedido;
  status: StatusPedido;
  /** Expiry (epoch ms); null shows "O PIX vale por 1 hora." and no countdown. */
  validade: number | null;
  /** "Gerar outro PIX"; without it the button is not shown. */
  aoGerarOutro?: (() => void) | undefined;
  pago: TextosPago;
}

/** The PIX of an order: QR image, copy-and-paste code and countdown, then paid or failed. */
export function PassoPix({ pedido, status, validade, aoGerarOutro, pago }: PropsPassoPix) {
  const resta = useRestante(validade, status === 'pendente');
  if (status === 'pago') return <Pago pago={pago} />;
  const vencido = status !== 'pendente' || resta === 0;
  if (vencido) {
    return (
      <div class="pix-passo pix-falhou" data-guia="pix-falhou">
        <p class="pix-alerta" role="alert">
          <Icone icone={TriangleAlert} />
          <span>
            {status === 'expirado' || (status === 'pendente' && resta === 0)
              ? 'Esse PIX venceu. Gere outro, o valor é o mesmo.'
              : 'Esse PIX não foi aceito. Gere outro, o valor é o mesmo.'}
          </span>
        </p>
        {aoGerarOutro ? (
          <button
            type="button"
            class="botao botao-primario"
            data-guia="gerar-outro-pix"
            onClick={aoGerarOutro}
          >
            Gerar outro PIX
          </button>
        ) : null}
      </div>
    );
  }
  const qr = urlQr(pedido.pix_qr_code_base64);
  return (
    <div class="pix-passo" data-guia="pix-passo">
      {qr ? (
        <img
          class="pix-qr"
          src={qr}
          width={200}
          height={200}
          alt={`QR Code do PIX de ${pedido.valor === null ? '' : dinheiro(pedido.valor)}`.trim()}
        />
      ) : null}
      <ol class="pix-passos">
        <li>Abra o app do seu banco e vá em PIX.</li>
        <li>
          {qr ? 'Leia o QR Code ou use o copia e cola.' : 'Escolha copia e cola e cole o código.'}
        </li>
      </ol>
      <CopiaECola codigo={pedido.pix_qr_code} />
      <p class="pix-esperando" role="status" aria-live="polite">
        Esperando o pagamento. A tela muda sozinha quando cair.
      </p>
      <p class="pix-contagem" data-guia="pix-contagem">
        {resta === null ? 'O PIX vale por 1 hora.' : textoContagem(resta)}
      </p>
    </div>
  );
}

function CopiaECola({ codigo }: { codigo: string }) {
  const [estado, setEstado] = useState<'copiado' | 'falhou' | null>(null);
  const temporizador = useTemporizador();
  const campo = useRef<HTMLInputElement>(null);

  const copiar = async () => {
    temporizador.cancelar();
    try {
      await navigator.clipboard.writeText(codigo);
      setEstado('copiado');
      temporizador.agendar(() => setEstado(null), DURACAO_COPIADO_MS);
    } catch {
      setEstado('falhou');
      // Leave the code ready for a manual copy.
      requestAnimationFrame(() => campo.current?.select());
    }
  };

  return (
    <div class="pix-copia">
      <button
        type="button"
        class="pix-copia-botao"
        data-guia="copiar-pix"
        onClick={() => void copiar()}
      >
        <code class="pix-codigo">{codigo}</code>
        <span class="pix-copia-acao">
          <Icone icone={estado === 'copiado' ? Check : Copy} />
          <span aria-live="polite">{estado === 'copiado' ? 'Copiado' : 'Copiar'}</span>
        </span>
      </button>
      {estado === 'falhou' ? (
        <>
          <p class="pix-copia-erro" role="alert">
            {TEXTO_NAO_COPIOU}
          </p>
          <input
            ref={campo}
            class="pix-copia-campo selecionavel"
            readOnly
            value={codigo}
            aria-label="Código PIX copia e cola"
            onFocus={(e) => e.currentTarget.select()}
          />
        </>
      ) : null}
    </div>
  );
}

function Pago({ pago }: { pago: TextosPago }) {
  return (
    <div class="pix-passo pix-pago" data-guia="pix-pago">
      <div class="pix-selo" aria-hidden="true">
        {Array.from({ length: 10 }, (_, i) => (
          <span key={i} class="pix-faisca" style={{ '--i': i }} />
        ))}
        <Icone icone={Check} tamanho={34} classe="pix-selo-check" />
      </div>
      <h3 class="pix-pago-titulo">{pago.titulo}</h3>
      <p class="pix-pago-texto">{pago.texto}</p>
      {pago.botao ? (
        <button
          type="button"
          class="botao botao-primario"
          data-guia="pix-pago-botao"
          onClick={pago.botao.acao}
        >
          {pago.botao.rotulo}
        </button>
      ) : null}
    </div>
  );
}
