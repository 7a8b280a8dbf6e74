/**
 * The route table of the signed-in frame: which screen each route `tela` shows.
 * A route without a line shows the "Em construção" note.
 */
import type { FunctionComponent } from 'preact';
import { TelaBots, TelaCatalogo, TelaInicio } from '../account';
import { TelaConta } from '../account/conta';
import { TelaIa, TelaPlanosIa } from '../ai';
import { BoasVindas } from './BoasVindas';
import { MolduraBot } from './navegacao/MolduraBot';
import type { RegistrarVoltar } from './tela';
import { primeiroNome, type Navegar, type Perfil, type Rota } from './tipos';

/** What a route's screen receives; `rota` is narrowed to its own kind. */
export interface PropsRota<R extends Rota = Rota> {
  rota: R;
  perfil: Perfil;
  navegar: Navegar;
  sair: () => void;
  /** Show the first-run welcome in place of the home content. */
  boasVindas: boolean;
  /** The welcome's arrival animation ended (the account button may show). */
  aoChegar: () => void;
  aoTerminarBoasVindas: () => void;
  /** Lets the screen take over the frame's back action. */
  registrarVoltar: RegistrarVoltar;
}

interface LinhaRota<R extends Rota> {
  Tela: FunctionComponent<PropsRota<R>>;
  /** Remounts the screen when this changes (a new bot, a new tab). */
  chave?: (rota: R) => string;
}

type TabelaRotas = { [T in Rota['tela']]?: LinhaRota<Extract<Rota, { tela: T }>> };

function EmConstrucao({ rota, perfil }: PropsRota) {
  return (
    <section class="em-construcao" data-guia="em-construcao">
      {rota.tela === 'abertura' && <h1>Oi, {primeiroNome(perfil.username)}</h1>}
      <h2>Em construção</h2>
      <p>Esta parte do app ainda está sendo feita.</p>
    </section>
  );
}

const ROTAS: TabelaRotas = {
  abertura: {
    Tela: (p) =>
      p.boasVindas ? (
        <BoasVindas perfil={p.perfil} aoChegar={p.aoChegar} aoTerminar={p.aoTerminarBoasVindas} />
      ) : (
        <TelaInicio perfil={p.perfil} navegar={p.navegar} />
      ),
  },
  dozi: { Tela: ({ navegar }) => <TelaBots navegar={navegar} /> },
  comprar: {
    Tela: ({ navegar, registrarVoltar }) => (
      <TelaCatalogo navegar={navegar} registrarVoltar={registrarVoltar} />
    ),
  },
  bot: {
    Tela: ({ rota, navegar }) => <MolduraBot id={rota.id} abrir={rota.abrir} navegar={navegar} />,
    chave: (rota) => `${rota.id}\n${rota.abrir ?? ''}`,
  },
  conta: {
    Tela: ({ rota, perfil, sair }) => <TelaConta perfil={perfil} aba={rota.aba} sair={sair} />,
    chave: (rota) => rota.aba ?? '',
  },
  ia: {
    Tela: ({ rota, perfil, navegar }) => <TelaIa rota={rota} perfil={perfil} navegar={navegar} />,
  },
  'planos-ia': {
    Tela: ({ rota, navegar }) => <TelaPlanosIa bot={rota.bot} navegar={navegar} />,
    chave: (rota) => rota.bot ?? '',
  },
};

/** The screen of a route. */
export function TelaDaRota(props: PropsRota) {
  const linha = ROTAS[props.rota.tela] as LinhaRota<Rota> | undefined;
  if (!linha) return <EmConstrucao {...props} />;
  const { Tela, chave } = linha;
  return <Tela key={chave?.(props.rota)} {...props} />;
}
