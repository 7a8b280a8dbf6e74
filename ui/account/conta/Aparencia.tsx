import { useState } from 'preact/hooks';
import { definirLargo, largo } from '../../core';
import { escolherTema, lerTema, type Tema } from '../../core';
import { CampoLinha } from '../../kit/CampoLinha';
import { Interruptor } from '../../kit/Interruptor';
import { Secao } from '../../kit/Secao';
import { Segmentos, type Segmento } from '../../kit/Segmentos';

const TEMAS: readonly Segmento<Tema>[] = [
  { valor: 'sistema', rotulo: 'Windows' },
  { valor: 'claro', rotulo: 'Claro' },
  { valor: 'escuro', rotulo: 'Escuro' },
];

/** Theme and wide screen; both persist across runs and sign-outs. */
export function Aparencia() {
  const [tema, setTema] = useState<Tema>(lerTema);
  return (
    <Secao rotulo="Aparência" guia="conta-aparencia">
      <CampoLinha rotulo="Tema" dica="Claro, escuro ou igual ao Windows." guia="linha-tema">
        <Segmentos
          opcoes={TEMAS}
          valor={tema}
          rotulo="Tema"
          guia="escolha-tema"
          aoEscolher={(t) => {
            setTema(t);
            escolherTema(t);
          }}
        />
      </CampoLinha>
      <CampoLinha
        rotulo="Tela larga"
        dica="As telas usam a janela inteira em vez da coluna do meio."
        guia="linha-tela-larga"
      >
        <Interruptor
          ligado={largo.value}
          aoMudar={definirLargo}
          rotulo="Tela larga"
          guia="interruptor-largo"
        />
      </CampoLinha>
    </Secao>
  );
}
