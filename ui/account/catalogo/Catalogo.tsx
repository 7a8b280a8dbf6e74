import { Bot, Coins, ShieldCheck, ShoppingCart, Ticket } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  api,
  geracao,
  TEXTO_PADRAO,
  useConsulta,
  vigente,
  type Navegar,
  type RegistrarVoltar,
} from '../../core';
import {
  Carregando,
  data,
  dinheiro,
  Icone,
  Pilula,
  Segmentos,
  useAcao,
  useDinheiroAnimado,
  type TipoIcone,
} from '../../kit';
import {
  Checkout,
  DIAS_ANUAL,
  DIAS_MENSAL,
  ECONOMIA_ANUAL,
  FormaPagamento,
  OpcaoTile,
  somarDias,
  useCompraPix,
  valoresAnual,
  type LinhaPedido,
} from '../cobranca';
import {
  MOTOR_IA_INCLUIDO,
  NOME_MAXIMO,
  NOME_PADRAO,
  nomeParaEnviar,
  ofertas,
  type Oferta,
  type TipoBot,
} from './catalogo';
import { consultaFeatures, consultaPlanos } from './consultas';
import './catalogo.css';

type Periodo = 'mensal' | 'anual';

const ICONES: Readonly<Record<string, TipoIcone>> = {
  'sis-robux': Coins,
  'sis-tickets': Ticket,
  'sis-vendas': ShoppingCart,
  'sis-oauth2': ShieldCheck,
};

const preco2 = new Intl.NumberFormat('pt-BR', {
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});

interface Props {
  navegar: Navegar;
  registrarVoltar: RegistrarVoltar;
}

/** The catalogue: pick a kind of bot, name it, choose the period and pay by PIX. */
export function TelaCatalogo({ navegar, registrarVoltar }: Props) {
  const features = useConsulta(consultaFeatures, []);
  const planos = useConsulta(consultaPlanos, []);
  const [periodo, setPeriodo] = useState<Periodo>('mensal');
  const [escolha, setEscolha] = useState<Oferta | null>(null);
  const [preco, setPreco] = useState<number | null>(null);
  const [nome, setNome] = useState(NOME_PADRAO);
  const [trocando, setTrocando] = useState(false);
  const precoAcao = useAcao();
  const pedidoPreco = useRef(0);
  const {
    pedido,
    validade,
    status,
    acao: pagar,
    gerarOutro,
    comprar,
    postar,
  } = useCompraPix(`assinar|${escolha?.tipo.sistema ?? ''}|${periodo}|${nomeParaEnviar(nome)}`);

  const voltar = () => {
    if (escolha && !pedido) {
      setEscolha(null);
      setTrocando(false);
      pagar.limpar();
    } else {
      navegar({ tela: 'dozi' });
    }
  };
  const voltarAtual = useRef(voltar);
  voltarAtual.current = voltar;
  useEffect(() => {
    registrarVoltar(() => voltarAtual.current());
    return () => registrarVoltar(null);
  }, [registrarVoltar]);

  const escolher = (o: Oferta) => {
    setEscolha(o);
    setTrocando(false);
    gerarOutro();
    setPreco(null);
    const n = ++pedidoPreco.current;
    const g = geracao();
    void precoAcao.rodar(async () => {
      const r = await api<{ total_mensal?: unknown } | null>('POST', '/configurador/preco', {
        sistemas: [o.tipo.sistema],
        adicionais: [],
        motor_ia: MOTOR_IA_INCLUIDO,
      });
      const p = r?.total_mensal;
      if (n !== pedidoPreco.current || !vigente(g)) return;
      if (typeof p === 'number' && Number.isFinite(p)) setPreco(p);
    });
  };

  const assinar = () => {
    if (!escolha) return;
    const sistema = escolha.tipo.sistema;
    comprar(async () => {
      const config = await api<{ id?: unknown } | null>('POST', '/configurador', {
        nome_bot: nomeParaEnviar(nome),
        sistemas: [sistema],
        adicionais: [],
        motor_ia: MOTOR_IA_INCLUIDO,
        periodicidade: periodo,
      });
      const id = config?.id;
      if (typeof id !== 'string' && typeof id !== 'number') throw new Error(TEXTO_PADRAO);
      return postar('/checkout', { bot_config_id: id });
    });
  };

  if (!features.dados) {
    return (
      <div class="tela-catalogo" data-guia="tela-catalogo">
        {features.erro ? (
          <p class="catalogo-erro" role="alert">
            {features.erro}
          </p>
        ) : (
          <Carregando texto="Abrindo a loja…" />
        )}
      </div>
    );
  }

  const lista = ofertas(features.dados, planos.dados ?? []);

  if (!escolha) {
    return (
      <div class="tela-catalogo" data-guia="tela-catalogo">
        <h1 class="titulo catalogo-titulo">Dudi que trabalham por você</h1>
        <Segmentos
          rotulo="Como pagar"
          valor={periodo}
          aoEscolher={setPeriodo}
          guia="catalogo-periodo"
          opcoes={[
            { valor: 'mensal', rotulo: 'Mensal' },
            { valor: 'anual', rotulo: `Anual · Economize ${ECONOMIA_ANUAL}%` },
          ]}
        />
        {planos.erro ? (
          <p class="catalogo-erro" role="alert">
            {planos.erro}
          </p>
        ) : null}
        <ul class="catalogo-cartoes">
          {lista.map((o) => (
            <li key={o.tipo.sistema}>
              <Cartao oferta={o} periodo={periodo} aoEscolher={() => escolher(o)} />
            </li>
          ))}
        </ul>
        <p class="catalogo-rodape">Todo plano vem com a Kora IA Incluída: 100 mensagens por mês.</p>
      </div>
    );
  }

  const anual = valoresAnual(preco ?? 0);
  const linhas: LinhaPedido[] =
    preco === null
      ? []
      : periodo === 'mensal'
        ? [
            {
              nome: `${escolha.tipo.nome} · 30 dias`,
              detalhe: subtitulo(escolha),
              valor: preco,
            },
            ...linhaIa,
          ]
        : [
            {
              nome: `${escolha.tipo.nome} · 12 meses`,
              detalhe: `12 × ${dinheiro(preco)}`,
              valor: anual.cheio,
            },
            {
              nome: 'Desconto do anual',
              detalhe: '2 meses de graça',
              valor: anual.desconto,
              desconto: true,
            },
            ...linhaIa,
          ];
  const total = preco === null ? null : periodo === 'mensal' ? preco : anual.total;
  const valeAte = data(somarDias(new Date(), periodo === 'mensal' ? DIAS_MENSAL : DIAS_ANUAL));
  const outras = lista.filter(
    (o) => o.tipo.sistema !== escolha.tipo.sistema && o.sistema.disponivel,
  );

  return (
    <div class="tela-catalogo" data-guia="tela-catalogo">
      <Checkout
        cor={escolha.tipo.cor}
        titulo="Assinar um bot"
        voltar={{ rotulo: 'Dudi', acao: voltar }}
        secoes={[
          {
            titulo: 'Bot',
            conteudo: (
              <div class="catalogo-bot">
                <div class="catalogo-bot-escolhido">
                  <IconeTipo tipo={escolha.tipo} />
                  <span>{escolha.tipo.nome}</span>
                  {outras.length > 0 ? (
                    <button
                      type="button"
                      class="botao"
                      aria-expanded={trocando}
                      disabled={pagar.ocupado}
                      data-guia="trocar-bot"
                      onClick={() => setTrocando((t) => !t)}
                    >
                      {trocando ? 'Fechar' : 'Trocar'}
                    </button>
                  ) : null}
                </div>
                {trocando ? (
                  <div class={outras.length > 2 ? 'catalogo-trocar tres' : 'catalogo-trocar'}>
                    {outras.map((o) => (
                      <button
                        key={o.tipo.sistema}
                        type="button"
                        class="catalogo-trocar-item"
                        onClick={() => escolher(o)}
                      >
                        <IconeTipo tipo={o.tipo} />
                        <span>{o.tipo.nome}</span>
                      </button>
                    ))}
                  </div>
                ) : null}
              </div>
            ),
          },
          {
            titulo: 'Nome do bot',
            conteudo: (
              <input
                class="campo catalogo-nome"
                type="text"
                value={nome}
                maxLength={NOME_MAXIMO}
                aria-label="Nome do bot"
                data-guia="nome-bot"
                onInput={(e) => setNome(e.currentTarget.value)}
              />
            ),
          },
          {
            titulo: 'Por quanto tempo',
            conteudo: (
              <div class="opcoes-grade">
                <OpcaoTile
                  nome="assinar-periodo"
                  marcado={periodo === 'mensal'}
                  aoEscolher={() => setPeriodo('mensal')}
                  desativado={pagar.ocupado}
                  titulo="Mensal"
                  texto="Paga a cada 30 dias."
                  preco={preco === null ? '…' : `${dinheiro(preco)} por mês`}
                  guia="periodo-mensal"
                />
                <OpcaoTile
                  nome="assinar-periodo"
                  marcado={periodo === 'anual'}
                  aoEscolher={() => setPeriodo('anual')}
                  desativado={pagar.ocupado}
                  titulo="Anual"
                  selo={`Economize ${ECONOMIA_ANUAL}%`}
                  texto="Paga 10 meses e usa 12."
                  preco={preco === null ? '…' : `${dinheiro(anual.porMes)} por mês`}
                  rodape={preco === null ? '…' : `${dinheiro(anual.total)} de uma vez`}
                  guia="periodo-anual"
                />
              </div>
            ),
          },
          { titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> },
        ]}
        resumo={{
          nome: escolha.tipo.nome,
          icone: ICONES[escolha.tipo.sistema] ?? Bot,
          linhas,
          total,
          informacao: `Vale até ${valeAte}. Sem cobrança automática: a gente avisa antes de vencer.`,
        }}
        rotuloPagar={total === null ? 'Gerar PIX' : `Gerar PIX de ${dinheiro(total)}`}
        aoPagar={assinar}
        ocupado={pagar.ocupado}
        pronto={total !== null}
        erro={pagar.erro ?? precoAcao.erro}
        pedido={pedido}
        status={status}
        validade={validade}
        aoGerarOutro={gerarOutro}
        pago={{
          titulo: 'Bot assinado',
          texto:
            'Agora é só colar o token do seu bot em Nome e credenciais e convidar pro servidor.',
          botao: {
            rotulo: 'Abrir meu bot',
            acao: () =>
              navegar(
                pedido?.subscription_id
                  ? { tela: 'bot', id: pedido.subscription_id, voltar: 'dozi' }
                  : { tela: 'dozi' },
              ),
          },
        }}
      />
    </div>
  );
}

const linhaIa: LinhaPedido[] = [
  { nome: 'Kora IA Incluída', detalhe: '100 mensagens por mês', valor: 'gratis' },
];

function subtitulo(o: Oferta): string {
  return o.plano?.subtitulo || o.sistema.descricao;
}

function IconeTipo({ tipo }: { tipo: TipoBot }) {
  return (
    <span class="catalogo-icone" style={{ '--cor-tipo': tipo.cor }}>
      <Icone icone={ICONES[tipo.sistema] ?? Bot} tamanho={22} />
    </span>
  );
}

function Cartao({
  oferta,
  periodo,
  aoEscolher,
}: {
  oferta: Oferta;
  periodo: Periodo;
  aoEscolher: () => void;
}) {
  const { tipo, sistema, plano } = oferta;
  const p = sistema.preco_mensal;
  const anual = p === null ? null : valoresAnual(p);
  const porMes = p === null ? null : periodo === 'mensal' ? p : (anual?.porMes ?? null);
  const mostrado = useDinheiroAnimado(porMes);
  const beneficios = plano && plano.beneficios.length > 0 ? plano.beneficios : [sistema.descricao];
  return (
    <article
      class="catalogo-cartao"
      style={{ '--cor-tipo': tipo.cor }}
      data-guia={`cartao-${tipo.plano}`}
    >
      <IconeTipo tipo={tipo} />
      <h2 class="catalogo-cartao-nome">{tipo.nome}</h2>
      <p class="catalogo-cartao-sub">{subtitulo(oferta)}</p>
      {sistema.disponivel ? (
        <p class="catalogo-preco">
          <strong>{mostrado === null ? '…' : preco2.format(mostrado)}</strong> BRL / mês
          <small>
            {periodo === 'mensal' || !anual
              ? 'cobrado todo mês'
              : `${dinheiro(anual.total)} cobrado por ano`}
          </small>
        </p>
      ) : (
        <p class="catalogo-preco">
          <Pilula>em breve</Pilula>
        </p>
      )}
      <button
        type="button"
        class="botao botao-primario"
        disabled={!sistema.disponivel}
        onClick={aoEscolher}
      >
        {sistema.disponivel ? `Assinar ${tipo.nome}` : 'Em breve'}
      </button>
      <p class="catalogo-vem">O que vem:</p>
      <ul class="catalogo-beneficios">
        {beneficios.map((b) => (
          <li key={b}>{b}</li>
        ))}
      </ul>
    </article>
  );
}
