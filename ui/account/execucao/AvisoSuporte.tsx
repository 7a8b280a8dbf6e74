import { LifeBuoy, ShieldAlert } from 'lucide-preact';
import { useMemo, useState } from 'preact/hooks';
import { armazenamento, useConsulta, type RegistroAssinatura } from '../../core';
import { Icone } from '../../kit/Icone';
import { consultaSuporte } from './consultas';
import { avisoDeAcessos, lerAcessos } from './suporte';
import './execucao.css';

interface Props {
  assinatura: RegistroAssinatura;
}

/** Notice above every bot page: support mode, or the support team's recent visits. */
export function AvisoSuporte({ assinatura }: Props) {
  if (assinatura.suporte === true) {
    return (
      <div class="faixa faixa-atencao aviso-suporte" role="note" data-guia="modo-suporte">
        <Icone icone={ShieldAlert} tamanho={20} classe="faixa-icone" />
        <p class="faixa-texto">
          <strong>Modo suporte.</strong> Este bot é de um cliente. O que você mudar vale na hora, e
          o dono vê no painel dele que a equipe da Kora entrou.
        </p>
      </div>
    );
  }
  return <AcessosSuporte key={assinatura.assinatura.id} id={assinatura.assinatura.id} />;
}

function AcessosSuporte({ id }: { id: string }) {
  // Read each time a bot is shown; a failed read counts as no visits (or the last known ones).
  const { dados } = useConsulta(consultaSuporte, [id]);
  const acessos = useMemo(() => lerAcessos(dados), [dados]);
  const [visto, setVisto] = useState(() => armazenamento.ler(armazenamento.chaveSuporteVisto(id)));

  const aviso = avisoDeAcessos(acessos, visto);
  if (!aviso) return null;
  const entendi = () => {
    armazenamento.gravar(armazenamento.chaveSuporteVisto(id), aviso.maisNovo);
    setVisto(aviso.maisNovo);
  };
  return (
    <section
      class="faixa faixa-info aviso-suporte"
      aria-label="O suporte da Kora acessou seu bot."
      data-guia="aviso-suporte"
    >
      <Icone icone={LifeBuoy} tamanho={20} classe="faixa-icone" />
      <div class="faixa-texto">
        <p class="faixa-titulo">O suporte da Kora acessou seu bot.</p>
        <ul class="aviso-suporte-linhas">
          {aviso.linhas.map((linha, i) => {
            // The date after the dash never breaks away from it.
            const corte = linha.lastIndexOf(' — ');
            return (
              <li key={i}>
                {corte < 0 ? (
                  linha
                ) : (
                  <>
                    {linha.slice(0, corte + 1)}
                    <span class="sem-quebra">{linha.slice(corte + 1)}</span>
                  </>
                )}
              </li>
            );
          })}
        </ul>
        {aviso.mais > 0 ? <p>{`e mais ${aviso.mais} nos últimos 30 dias.`}</p> : null}
      </div>
      <div class="faixa-acoes">
        <button type="button" class="botao" onClick={entendi}>
          Entendi
        </button>
      </div>
    </section>
  );
}
