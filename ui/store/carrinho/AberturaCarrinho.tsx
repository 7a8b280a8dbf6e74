import { useId, useRef, useState } from 'preact/hooks';
import { SeletorCanal } from '../../discord';
import { LinhaStatus, Secao, Segmentos, useAcao } from '../../kit';
import {
  gravarConfigLoja,
  modoAbertura,
  TEXTO_LOJA_CONFLITO,
  type ModoAbertura,
} from '../config/config';
import { useConfigLoja } from '../config/useConfigLoja';

interface Props {
  assinatura: string;
  /** How many store panels there are (the category hint needs more than one). */
  paineis: number;
}

const OPCOES: readonly { valor: ModoAbertura; titulo: string; texto: string }[] = [
  {
    valor: 'topico',
    titulo: 'Tópico no canal do painel',
    texto:
      'Clicou em Comprar, o bot abre um tópico privado ali mesmo. Só o cliente e a equipe veem.',
  },
  {
    valor: 'canal',
    titulo: 'Canal numa categoria',
    texto: 'Cada carrinho vira um canal novo, dentro da categoria escolhida pra cada painel.',
  },
];

/** "Onde o carrinho abre": thread or channel, and the channels' category. */
export function AberturaCarrinho({ assinatura, paineis }: Props) {
  const { config, erro } = useConfigLoja(assinatura);
  const acao = useAcao();
  const idCategoria = useId();
  const modo = config ? modoAbertura(config) : null;

  const escolher = (novo: ModoAbertura) => {
    // The choice in force writes nothing.
    if (!config || novo === modo) return;
    void acao.rodar(
      () =>
        gravarConfigLoja(assinatura, config.version, { abertura_modo: novo }, TEXTO_LOJA_CONFLITO),
      novo === 'topico'
        ? 'Os próximos carrinhos abrem como tópico.'
        : 'Os próximos carrinhos abrem como canal.',
    );
  };

  const categoria = config?.config.abertura_categoria_id;
  const guardada = typeof categoria === 'string' ? categoria : '';
  // What the picker shows while a typed ID is not committed yet.
  const [digitada, setDigitada] = useState<string | null>(null);
  // Enter and the change event that may follow it commit the same ID once.
  const enviando = useRef<string | null>(null);
  const gravarCategoria = (id: string) => {
    if (!config || enviando.current !== null) return;
    if (id === guardada) {
      setDigitada(null);
      return;
    }
    enviando.current = id;
    void acao
      .rodar(
        () =>
          gravarConfigLoja(
            assinatura,
            config.version,
            { abertura_categoria_id: id === '' ? null : id },
            TEXTO_LOJA_CONFLITO,
          ),
        'Categoria salva. Vale pros próximos carrinhos.',
      )
      .finally(() => {
        enviando.current = null;
        setDigitada(null);
      });
  };

  return (
    <Secao
      rotulo="Onde o carrinho abre"
      descricao="Vale pros próximos carrinhos. Os que já estão abertos continuam onde estão."
      guia="abertura-carrinho"
    >
      {modo ? (
        <Segmentos
          rotulo="Onde o carrinho abre"
          valor={modo}
          aoEscolher={escolher}
          opcoes={OPCOES.map((o) => ({
            valor: o.valor,
            rotulo: (
              <span class="abertura-opcao">
                <strong>{o.titulo}</strong>
                <small>{o.texto}</small>
              </span>
            ),
          }))}
        />
      ) : null}
      {modo === 'topico' ? (
        <p class="abertura-nota">
          O bot precisa da permissão <strong>Criar tópicos privados</strong> nos canais dos painéis.
        </p>
      ) : null}
      {modo === 'canal' ? (
        <div class="campo-linha">
          <label class="campo-rotulo" for={idCategoria}>
            Categoria dos carrinhos
          </label>
          {/* A list choice commits at once; the typed-ID fallback commits on blur or Enter
              (its native change event), never per keystroke. */}
          <div
            class="abertura-categoria"
            onChange={(e) => gravarCategoria((e.target as HTMLInputElement).value)}
            onKeyDown={(e) => {
              const alvo = e.target as HTMLElement;
              if (e.key === 'Enter' && alvo instanceof HTMLInputElement)
                gravarCategoria(alvo.value);
            }}
          >
            <SeletorCanal
              id={idCategoria}
              tipo="categoria"
              rotulo="Categoria dos carrinhos"
              vazio="Escolha a categoria"
              assinatura={assinatura}
              valor={digitada ?? guardada}
              aoMudar={setDigitada}
            />
          </div>
          {paineis > 1 ? (
            <p class="campo-dica">
              Vale pra todos os painéis. Um painel pode usar outra, nas opções dele.
            </p>
          ) : null}
        </div>
      ) : null}
      <LinhaStatus erro={acao.erro ?? erro} sucesso={acao.sucesso} />
    </Secao>
  );
}
