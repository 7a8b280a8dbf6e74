import { useState } from 'preact/hooks';
import {
  definirLargo,
  escolherTema,
  largo,
  lerTema,
  usePalavrasPlataforma,
  type Tema,
} from '../../core';
import { CampoLinha } from '../../kit/CampoLinha';
import { Interruptor } from '../../kit/Interruptor';
import { Secao } from '../../kit/Secao';
import { Segmentos, type Segmento } from '../../kit/Segmentos';

function temas(sistema: string): readonly Segmento<Tema>[] {
  return [
    { valor: 'sistema', rotulo: sistema },
    { valor: 'claro', rotulo: 'Claro' },
    { valor: 'escuro', rotulo: 'Escuro' },
  ];
}

/** Theme and wide screen; both persist across runs and sign-outs. */
export function Aparencia() {
  const [tema, setTema] = useState<Tema>(lerTema);
  const palavras = usePalavrasPlataforma();
  return (
    <Secao rotulo="Aparência" guia="conta-aparencia">
      <CampoLinha rotulo="Tema" dica={palavras.dicaTema} guia="linha-tema">
        <Segmentos
          opcoes={temas(palavras.segmentoTema)}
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
