/**
 * The one renderer of the markdown tree: nodes become elements and text nodes.
 * Links are styled text with the address as tooltip, never navigable.
 */
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { useMemo, useState } from 'preact/hooks';
import { trocarPorMarcas } from './emoji';
import { EmojiVisual } from './EmojiVisual';
import { analisar, analisarInline, type Inline, type Linha } from './markdown';

function Spoiler({ children }: { children: ComponentChildren }) {
  const [visto, setVisto] = useState(false);
  return (
    <span
      class={visto ? 'md-spoiler visto' : 'md-spoiler'}
      role="button"
      tabIndex={visto ? -1 : 0}
      aria-label={visto ? undefined : 'Spoiler'}
      aria-pressed={visto}
      onClick={() => setVisto(true)}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          setVisto(true);
        }
      }}
    >
      <span aria-hidden={visto ? undefined : 'true'}>{children}</span>
    </span>
  );
}

function nosInline(nos: readonly Inline[]): ComponentChildren {
  return nos.map((n, i) => {
    switch (n.t) {
      case 'texto':
        return n.v;
      case 'codigo':
        return (
          <code key={i} class="md-codigo">
            {n.v}
          </code>
        );
      case 'emoji':
        return <EmojiVisual key={i} valor={n.emoji} tamanho={22} />;
      case 'mencao':
        return (
          <span key={i} class="md-mencao">
            {n.v}
          </span>
        );
      case 'variavel':
        return (
          <span key={i} class="md-variavel">
            {n.v}
          </span>
        );
      case 'link':
        return (
          <span key={i} class="md-link" title={n.url}>
            {nosInline(n.filhos)}
          </span>
        );
      case 'url':
        return (
          <span key={i} class="md-link" title={n.v}>
            {n.v}
          </span>
        );
      case 'negrito':
        return <strong key={i}>{nosInline(n.filhos)}</strong>;
      case 'italico':
        return <em key={i}>{nosInline(n.filhos)}</em>;
      case 'negritoItalico':
        return (
          <strong key={i}>
            <em>{nosInline(n.filhos)}</em>
          </strong>
        );
      case 'sublinhado':
        return <u key={i}>{nosInline(n.filhos)}</u>;
      case 'riscado':
        return <s key={i}>{nosInline(n.filhos)}</s>;
      case 'spoiler':
        return <Spoiler key={i}>{nosInline(n.filhos)}</Spoiler>;
    }
  });
}

// A line's nodes re-render only when the line itself changed (the parser hands
// back the same array for an unchanged line).
const Nos = /* @__PURE__ */ memo(function Nos({ nos }: { nos: readonly Inline[] }) {
  return <>{nosInline(nos)}</>;
});

/**
 * A line's content. A line of plain text (most lines) goes straight in as one
 * text node: comparing it on the next render costs less than a memoised
 * component per line, which only pays off for lines with marks.
 */
function conteudo(nos: readonly Inline[]): ComponentChildren {
  if (nos.length === 0) return null;
  const [so] = nos;
  return nos.length === 1 && so?.t === 'texto' ? so.v : <Nos nos={nos} />;
}

function linhas(ls: readonly Linha[]): ComponentChildren {
  return ls.map((l, i) => {
    switch (l.t) {
      case 'codigo':
        return (
          <pre key={i} class="md-bloco-codigo">
            <code>{l.v}</code>
          </pre>
        );
      case 'citacao':
        return (
          <blockquote key={i} class="md-citacao">
            {linhas(l.linhas)}
          </blockquote>
        );
      case 'titulo': {
        const Tag = (['h1', 'h2', 'h3'] as const)[l.nivel - 1] ?? 'h3';
        return (
          <Tag key={i} class={`md-titulo md-h${l.nivel}`}>
            {conteudo(l.filhos)}
          </Tag>
        );
      }
      case 'pequeno':
        return (
          <div key={i} class="md-pequeno">
            {conteudo(l.filhos)}
          </div>
        );
      case 'item':
        return (
          <div
            key={i}
            class="md-item"
            data-marcador={l.marcador === '•' ? undefined : l.marcador}
            style={{ paddingLeft: `${18 + 18 * l.nivel}px` }}
          >
            {conteudo(l.filhos)}
          </div>
        );
      case 'vazia':
        return <div key={i} class="md-vazia" style={{ height: '1.3em' }} />;
      case 'linha':
        return (
          <div key={i} class="md-linha">
            {conteudo(l.filhos)}
          </div>
        );
    }
  });
}

interface Props {
  texto: string;
  /** Swap the Unicode emoji of default texts for the brand icons. */
  marcas?: boolean;
}

/** A message text rendered as Discord shows it. */
export function TextoDiscord({ texto, marcas = false }: Props) {
  const arvore = useMemo(() => analisar(marcas ? trocarPorMarcas(texto) : texto), [texto, marcas]);
  return <div class="md">{linhas(arvore)}</div>;
}

/** Inline marks only (titles, field names, labels). */
export function InlineDiscord({ texto, marcas = false }: Props) {
  const nos = useMemo(
    () => analisarInline(marcas ? trocarPorMarcas(texto) : texto),
    [texto, marcas],
  );
  return <>{nosInline(nos)}</>;
}
