import { useCallback, useState } from 'preact/hooks';
import { useVigiaAvisos } from './avisos/useVigia';
import { ConfirmacaoEmail } from './confirmacao/ConfirmacaoEmail';
import { MenuConta } from './MenuConta';
import { DialogoAjuda } from './navegacao/Ajuda';
import { BarraTopo, produtoDaRota, voltarDaRota } from './navegacao/Moldura';
import { PaletaComandos } from './navegacao/Paleta';
import { TelaDaRota } from './rotas';
import type { Navegar, Perfil, Rota } from './tipos';

interface Props {
  perfil: Perfil;
  rota: Rota;
  navegar: Navegar;
  sair: () => void;
  /** Show the first-run welcome in place of the home content. */
  boasVindas: boolean;
  aoTerminarBoasVindas: () => void;
}

/** The signed-in frame: header with the account button, then the current screen. */
export function Dentro({ perfil, rota, navegar, sair, boasVindas, aoTerminarBoasVindas }: Props) {
  const [chegou, setChegou] = useState(!boasVindas);
  // Only admins reach the admin screen; anyone else lands on the home screen.
  const mostrada: Rota = rota.tela === 'admin' && !perfil.is_admin ? { tela: 'abertura' } : rota;
  const tela = mostrada.tela;
  const voltar = voltarDaRota(rota);
  // A screen's own back action (a step inside it) wins over the route's.
  const [voltarTela, setVoltarTela] = useState<(() => void) | null>(null);
  const registrarVoltar = useCallback((f: (() => void) | null) => setVoltarTela(() => f), []);
  useVigiaAvisos(true);

  return (
    <div class="moldura" data-guia="moldura">
      <BarraTopo
        navegar={navegar}
        produto={produtoDaRota(rota)}
        voltar={voltarTela ?? (voltar ? () => navegar(voltar) : null)}
        fim={<MenuConta perfil={perfil} chegou={chegou} sair={sair} navegar={navegar} />}
      />
      <main class="conteudo" data-guia={`tela-${tela}`}>
        <TelaDaRota
          rota={mostrada}
          registrarVoltar={registrarVoltar}
          perfil={perfil}
          navegar={navegar}
          sair={sair}
          boasVindas={boasVindas}
          aoChegar={() => setChegou(true)}
          aoTerminarBoasVindas={aoTerminarBoasVindas}
        />
      </main>
      <PaletaComandos navegar={navegar} />
      <DialogoAjuda />
      <ConfirmacaoEmail />
    </div>
  );
}
