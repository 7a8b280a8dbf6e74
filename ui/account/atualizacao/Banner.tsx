import { Download } from 'lucide-preact';
import { useId } from 'preact/hooks';
import { Icone } from '../../kit/Icone';
import { bannerVisivel, percentual, textoBanner, type Atualizacao } from './estado';
import { atualizacao } from './instancia';
import './atualizacao.css';

/** Status strip above every screen while an update is offered or installing. */
export function BannerAtualizacao({ fonte = atualizacao }: { fonte?: Atualizacao }) {
  const idTexto = useId();
  const e = fonte.estado.value;
  if (!bannerVisivel(e)) return null;
  const p = e.instalando ? percentual(e.progresso) : null;
  return (
    <div class="banner-atualizacao" data-guia="banner-atualizacao">
      <Icone icone={Download} classe="banner-atualizacao-icone" />
      <div class="banner-atualizacao-meio">
        <p class="banner-atualizacao-texto" id={idTexto} role="status">
          {textoBanner(e)}
        </p>
        {p !== null ? (
          <div
            class="banner-atualizacao-barra"
            role="progressbar"
            aria-labelledby={idTexto}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={p}
          >
            <span style={{ width: `${p}%` }} />
          </div>
        ) : null}
      </div>
      <div class="banner-atualizacao-acoes">
        <button
          type="button"
          class="botao botao-primario"
          data-guia="atualizar-agora"
          disabled={e.instalando}
          onClick={() => void fonte.instalar()}
        >
          {e.instalando ? 'Atualizando…' : e.erro ? 'Tentar de novo' : 'Atualizar agora'}
        </button>
        {e.instalando ? null : (
          <button
            type="button"
            class="botao"
            data-guia="atualizar-depois"
            onClick={() => fonte.depois()}
          >
            Depois
          </button>
        )}
      </div>
    </div>
  );
}
