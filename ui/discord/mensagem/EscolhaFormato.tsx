/** The message format choice ("Cartão (V2)", "Embed", "Só texto") with its hint. */
import { Segmentos } from '../../kit';
import type { FormatoMensagem } from './modelo';

export type Formato = FormatoMensagem;

/** Free messages (plain text as `normal`) or the welcome message (`texto`). */
export type ContextoFormato = 'livre' | 'boas-vindas';

const DICAS: Record<ContextoFormato, Record<'componentsv2' | 'embed' | 'simples', string>> = {
  livre: {
    componentsv2:
      'Caixa com faixa colorida montada em blocos: texto, separador, imagens e botões, na ordem que você quiser.',
    embed: 'O formato clássico: título, descrição, campos, imagem e rodapé.',
    simples: 'Mensagem comum, sem caixa — com botões embaixo, se quiser.',
  },
  'boas-vindas': {
    componentsv2: 'Caixa com faixa colorida montada em blocos: texto, separador, imagens e botões.',
    embed: 'O formato clássico: título, descrição e cor.',
    simples: 'Uma mensagem comum, sem caixa.',
  },
};

interface Props {
  valor: Formato;
  aoEscolher: (f: Formato) => void;
  contexto: ContextoFormato;
  rotulo?: string;
}

export function EscolhaFormato({
  valor,
  aoEscolher,
  contexto,
  rotulo = 'Formato da mensagem',
}: Props) {
  const simples: Formato = contexto === 'livre' ? 'normal' : 'texto';
  const dicas = DICAS[contexto];
  const dica =
    valor === 'componentsv2' ? dicas.componentsv2 : valor === 'embed' ? dicas.embed : dicas.simples;
  return (
    <div class="escolha-formato">
      <Segmentos<Formato>
        rotulo={rotulo}
        valor={valor}
        aoEscolher={aoEscolher}
        opcoes={[
          { valor: 'componentsv2', rotulo: 'Cartão (V2)' },
          { valor: 'embed', rotulo: 'Embed' },
          { valor: simples, rotulo: 'Só texto' },
        ]}
      />
      <p class="escolha-formato-dica">{dica}</p>
    </div>
  );
}
